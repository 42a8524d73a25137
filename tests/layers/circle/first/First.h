#pragma once
#include "second/Second.h"
