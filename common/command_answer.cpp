#include "common/command_answer.h"

namespace common {

CommandAnswer usage_failure(std::string message)
{
    CommandAnswer answer;
    answer.failure = AnswerFailure::Usage;
    answer.message = std::move(message);
    return answer;
}

CommandAnswer calculation_failure(std::string message)
{
    CommandAnswer answer;
    answer.failure = AnswerFailure::Calculation;
    answer.message = std::move(message);
    return answer;
}

} // namespace common
