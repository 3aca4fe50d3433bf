#pragma once

#include <cstdint>

#include "calendar/month_model.h"

namespace lunard {

/// A model of the 1980..2037 window showing `month` of `year` (years since 1900).
inline MonthModel modelAt(int month, int year) {
    MonthModel model = initMonthModel(2, 93);
    model.month = static_cast<std::int16_t>(month);
    model.year = static_cast<std::int16_t>(year);
    recomputeMonth(model);
    return model;
}

}  // namespace lunard
