#pragma once

#include "view/plot.h"
