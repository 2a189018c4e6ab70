// Reader of the user settings file.
#include "PluginProcessor.h"

void KQ_Plugin_Template::loadUserSettings() {}
