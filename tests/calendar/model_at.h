#pragma once

#include <cstdint>

#include "calendar/month_model.h"

namespace lunard {

/// A model of the 1980..2037 window showing `month` of `year` (years since 1900).
inline MonthModel ModelAt(int month, int year) {
    MonthModel model = InitMonthModel(2, 93);
    model.nMonth = static_cast<std::int16_t>(month);
    model.nYear = static_cast<std::int16_t>(year);
    RecomputeMonth(model);
    return model;
}

}  // namespace lunard
