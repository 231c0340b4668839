/*
 * Tests a random draw against a rate and reads damage text through BigNumUtil::ShowToCal, so
 * suffixed text works: "1.5k" gives 1500.
 */
#include "core/studio/FightUtils.h"

#include "core/studio/BigNumUtil.h"
#include "core/util/RandomSource.h"

namespace Tallowick::Utils {

bool FightUtils::IsRateSuccess(float _rate) {
    return Oru::RandomSource::Value() <= _rate;
}

Oru::BigInteger FightUtils::Hit_IsCrit(float /*_cirtPercent*/, std::string_view _str_bi, float /*_critMul*/) {
    return BigNumUtil::ShowToCal(_str_bi);
}

}  // namespace Tallowick::Utils
