// The module's exported entry points, compiled the way the plug-in module compiles them: by inclusion.
#include <AAX_Exports.cpp>
