// Uniform random doubles in [0, 1) for the programs that draw at random. An
// engine takes a RandomSource so that a test can give a fixed sequence;
// Random is the program's own generator, which starts from the same fixed
// state until it is seeded (a program seeds it from the system's entropy
// source at start). No Qt.
#pragma once

#include <array>
#include <cstdint>

namespace common {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform in [0, 1); never returns 1.0.
    virtual double next() = 0;
};

class Random final : public RandomSource {
public:
    Random() { seed_state(fixed_start); }
    double next() override;
    void seed(double value);
    // Seeds from a whole number, for a run that must be repeatable from a
    // seed the user can read and type.
    void seed_number(std::uint64_t value) { seed_state(value); }
    void seed_from_clock();
    // Seeds from the system's entropy source, so that every start differs.
    void seed_from_entropy();

private:
    // xoshiro256**: small, fast and of high statistical quality; a page of
    // millions of draws spends little of its time here. Its state is filled
    // from a 64-bit seed by splitmix64, which never gives the all-zero state.
    void seed_state(std::uint64_t seed);
    std::uint64_t next_bits();

    static constexpr std::uint64_t fixed_start = 0x5eed0f0a7e5ull;
    std::array<std::uint64_t, 4> m_state {};
};

} // namespace common
