#pragma once

#include "facies/extractor.h"
