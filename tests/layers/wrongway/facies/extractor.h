#pragma once

#include "common/cursor.h"
