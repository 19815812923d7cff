/*
 * Builds two volume curves once, during static initialisation, and publishes them as read-only
 * pointers. Both reach 0 at step 255, but step 128 is -598 on the logarithmic curve and -1743 on
 * the linear one.
 */
#include "framework/sound/sound_volume_table.h"

#include <array>
#include <cmath>

namespace {

struct VolumeTables {
    std::array<int32_t, SOUND_VOLUME_STEPS> aLog;
    std::array<int32_t, SOUND_VOLUME_STEPS> aLinear;

    VolumeTables()
    {
        // Set by hand, since log10(0) has no finite value.
        aLog[0] = -10000;
        aLinear[0] = -10000;
        for (int i = 1; i < SOUND_VOLUME_STEPS; ++i) {
            aLog[i] = (int32_t)(2000.0 * std::log10((double)i / 255.0));
            aLinear[i] = (i - 255) * 3500 / 255;
        }
    }
};

const VolumeTables& Tables()
{
    static const VolumeTables tables;
    return tables;
}

} // namespace

const int32_t* const VolumeTableLog = Tables().aLog.data();
const int32_t* const VolumeTableLinear = Tables().aLinear.data();
