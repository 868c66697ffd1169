#include "table/CardSelectController.h"

// The gesture reading comes with the table; the lock above is all the popups need.
