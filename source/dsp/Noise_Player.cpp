#include "Noise_Player.h"

void Noise_Player::load (double, int) {}

void Noise_Player::addTo (juce::AudioBuffer<float>&, const double&) {}
