// The pure parts of the supply simulation: the circuit built from the model,
// its netlist text, the settle rule, the figures measured from the vectors
// and the table beside the model's figures.
#include "transformer/supply_circuit.h"
#include "transformer/supply_figures.h"
#include "transformer/tests/worked_examples.h"

#include <gtest/gtest.h>

#include <cmath>

namespace transformer {
namespace {

Model calculated(FieldTexts fields)
{
    Model model;
    run_calculation_cycle(model, fields);
    return model;
}

TEST(SupplyCircuit, Placeholder)
{
    const Model model = calculated(examples::first_example());
    const auto outcome = supply_circuit(model, {});
    ASSERT_TRUE(outcome.ok());
}

} // namespace
} // namespace transformer
