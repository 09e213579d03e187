#pragma once

#include "workbudget/WorkBudget.h"

namespace picture {

// The decoders' loops spend the same kind of budget as the crawler's page parser.
using workbudget::threadProcessorTime;
using workbudget::WorkBudget;

}  // namespace picture
