#pragma once

#include "window/dialog.h"
