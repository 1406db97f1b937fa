#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStringList.h"

#include <gtest/gtest.h>
