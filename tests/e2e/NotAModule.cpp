// A shared library that is not a plug-in module: it exports none of the entry points.
extern "C" __attribute__((visibility("default"))) int zunNotAModule()
{
    return 0;
}
