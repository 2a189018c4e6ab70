#include "Meter_Ballistics.h"

#include <algorithm>

Meter_Ballistics::Meter_Ballistics (float, float initialLevel, float initialGain)
    : gainLeft (initialGain)
    , gainRight (initialGain)
    , levelLeft (initialLevel)
    , levelRight (initialLevel)
{
}

void Meter_Ballistics::prepare (double, bool, double, double, double) {}

void Meter_Ballistics::process (const double& left, const double& right, const int&)
{
    levelLeft.store (left, std::memory_order_relaxed);
    levelRight.store (right, std::memory_order_relaxed);
}

double Meter_Ballistics::getLeftLevel() { return levelLeft.load (std::memory_order_relaxed); }
double Meter_Ballistics::getRightLevel() { return levelRight.load (std::memory_order_relaxed); }
double Meter_Ballistics::getMaxLevel() { return std::max (getLeftLevel(), getRightLevel()); }
double Meter_Ballistics::getMinGain()
{
    return std::min (gainLeft.load (std::memory_order_relaxed), gainRight.load (std::memory_order_relaxed));
}
