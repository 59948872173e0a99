#pragma once

// A puzzle header that reaches up to the application: check-layers must refuse it.
#include "app/GameApp.h"
