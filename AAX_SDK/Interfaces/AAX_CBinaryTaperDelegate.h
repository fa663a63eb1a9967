// Included by the framework's wrapper; two-state parameters are not part of this library.
#pragma once
