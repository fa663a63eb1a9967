// Included by the framework's wrapper; it uses none of the native helpers, and this library has none.
#pragma once
