/*
 * Loads a plug-in shared library, resolves its seven ACF entry points, starts it with this host's
 * module host and registers it, keeping the effect descriptions that registration produced.
 * Start-up must succeed before registration is attempted, and `started` records that, so `close`
 * only calls shutdown for a module that was started. `close` then unloads the library only when
 * the module reports no live objects or has no unload query. A constructor failure runs the same
 * `close` before rethrowing.
 */
#include "PluginModule.h"

#include "HostError.h"
#include "component/HostCollection.h"

#include <dlfcn.h>
#include <filesystem>
#include <sys/utsname.h>

namespace fs = std::filesystem;

namespace
{
// Throws, naming the missing export, instead of returning null, so every export held by a
// constructed module is callable.
template <typename Proc>
Proc lookUp(void* handle, const char* name, const std::string& library)
{
    auto* symbol = ::dlsym(handle, name);

    if (symbol == nullptr)
        throw HostError(library + " is not a plug-in module: it does not export " + name);

    return reinterpret_cast<Proc>(symbol);
}

std::string architectureFolder()
{
    utsname names {};
    ::uname(&names);
    // Builds the folder name from the machine name, e.g. "x86_64" gives "x86_64-linux".
    return std::string(names.machine) + "-linux";
}

// The bundle folder holding a library at BUNDLE/Contents/ARCH/NAME.so, or empty.
fs::path bundleOf(const fs::path& library)
{
    // For /p/Gain.aaxplugin/Contents/x86_64-linux/Gain.so this is /p/Gain.aaxplugin/Contents, so
    // /p/Gain.aaxplugin is returned.
    const auto contents = library.parent_path().parent_path();

    if (contents.filename() == "Contents" && contents.parent_path().extension() == ".aaxplugin")
        return contents.parent_path();

    return {};
}
} // namespace

std::string PluginModule::libraryIn(const std::string& path)
{
    std::error_code error;

    // A file, or a path that cannot be examined, is returned unchanged; the constructor then
    // reports it if it does not exist.
    if (!fs::is_directory(path, error))
        return path;

    const fs::path bundle = fs::path(path).lexically_normal();
    // "Gain.aaxplugin/" normalises to a path with an empty filename, so its parent is used; the
    // stem is "Gain" either way.
    const auto name = (bundle.has_filename() ? bundle : bundle.parent_path()).stem().string();
    return (bundle / "Contents" / architectureFolder() / (name + ".so")).string();
}

PluginModule::PluginModule(const std::string& path, bool stemFormatAnswer)
    : library(libraryIn(path)),
      moduleHost(ComponentRef<ModuleHost>::share(new ModuleHost(stemFormatAnswer)))
{
    std::error_code error;

    if (!fs::exists(library, error))
        throw HostError("no plug-in module at " + library);

    // RTLD_LOCAL keeps the module's symbols to itself; it carries its own copy of everything it uses.
    handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        throw HostError("cannot load " + library + ": " + ::dlerror());

    try
    {
        exports.registerPlugin = lookUp<ACFRegisterPluginProc>(handle, "ACFRegisterPlugin", library);
        exports.registerComponent = lookUp<ACFRegisterComponentProc>(handle, "ACFRegisterComponent", library);
        exports.getClassFactory = lookUp<ACFGetClassFactoryProc>(handle, "ACFGetClassFactory", library);
        exports.canUnloadNow = lookUp<ACFCanUnloadNowProc>(handle, "ACFCanUnloadNow", library);
        exports.startup = lookUp<ACFStartupProc>(handle, "ACFStartup", library);
        exports.shutdown = lookUp<ACFShutdownProc>(handle, "ACFShutdown", library);
        exports.getSDKVersion = lookUp<ACFGetSDKVersionProc>(handle, "ACFGetSDKVersion", library);

        if (const auto result = exports.startup(moduleHost->unknown()); result != ACF_OK)
            throw HostError(library + ": start-up failed (result " + std::to_string(result) + ")");

        started = true;
        IACFPluginDefinition* definition = nullptr;
        const auto result = exports.registerPlugin(moduleHost->unknown(), &definition);
        // Adopting at once releases the definition on every path below, including the throws.
        auto definitionRef = ComponentRef<IACFPluginDefinition>::adopt(definition);

        if (result != ACF_OK)
            throw HostError(library + ": registration failed (result " + std::to_string(result) + ")");

        auto collection = ownComponent<HostCollection>(definition);

        if (!collection)
            throw HostError(library + ": registration handed back no plug-in definition of this host");

        registered = collection->contents();

        if (registered.effects.empty())
            throw HostError(library + " describes no effect");
    }
    catch (...)
    {
        // A throwing constructor gets no destructor call, so the module is shut down and unloaded
        // here.
        close();
        throw;
    }
}

PluginModule::~PluginModule()
{
    close();
}

void PluginModule::close() noexcept
{
    if (started)
        exports.shutdown(moduleHost->unknown());

    started = false;

    // A module that still holds objects stays loaded: someone may still call into them, and they
    // run the module's code.
    if (handle != nullptr && (exports.canUnloadNow == nullptr || exports.canUnloadNow(moduleHost->unknown()) == 0))
        ::dlclose(handle);

    // Cleared even when the library stays loaded, so a later `close` never closes it twice.
    handle = nullptr;
}

const EffectDescription& PluginModule::effect() const
{
    if (registered.effects.empty())
        throw HostError(library + " describes no effect");

    return registered.effects.front();
}

int32_t PluginModule::activeObjects() const
{
    // No null check is needed: construction throws unless this export was found.
    return exports.canUnloadNow(moduleHost->unknown());
}

uint64_t PluginModule::sdkVersion() const
{
    uint64_t version = 0;
    exports.getSDKVersion(&version);
    return version;
}

std::string PluginModule::resourcePath(const std::string& name) const
{
    const auto bundle = bundleOf(fs::path(library));
    // Resources lie beside the architecture folder, under Contents/Resources.
    return bundle.empty() ? std::string() : (bundle / "Contents" / "Resources" / name).string();
}
