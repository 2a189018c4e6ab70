/*
 * Computes the gains directly with std::pow: lookup(g) = 10^(g / 20), entry(i) = 10^((i - 128) /
 * 20).
 */
#include "Gain_Table.h"

#include <cmath>

double Gain_Table::lookup (double gainDb) { return std::pow (10.0, gainDb / 20.0); }

double Gain_Table::entry (int index) { return std::pow (10.0, (index - 128) / 20.0); }
