#include "common/dialogs/MeasurementSystem.h"

#include <unicode/locid.h>
#include <unicode/ulocdata.h>

#include <string_view>

namespace ard {

MeasurementSystem CurrentMeasurementSystem() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale& locale = icu::Locale::getDefault();
    const char* name = locale.getName();
    // ICU names the C locale "en_US_POSIX" when it comes from the environment; a name given
    // directly stays "c" or "posix".
    const std::string_view language = locale.getLanguage();
    if (language.empty() || language == "c" || language == "posix" || locale.getVariant() == std::string_view("POSIX"))
        return MeasurementSystem::US;
    UMeasurementSystem system = ulocdata_getMeasurementSystem(name, &status);
    if (U_FAILURE(status)) return MeasurementSystem::Other;
    switch (system) {
    case UMS_US: return MeasurementSystem::US;
    case UMS_SI: return MeasurementSystem::Metric;
    default: return MeasurementSystem::Other;
    }
}

}  // namespace ard
