#pragma once

#include "component/ModuleDescription.h"
#include "component/ModuleHost.h"

#include <ACF/ACFPluginExports.h>

#include <string>

// A loaded plug-in module: opened, started and registered on construction; shut down and closed
// on destruction, which must come after every instance made from it is gone (a module that still
// reports live objects then is shut down but left loaded).
class PluginModule
{
public:
    // path: the bundle folder (NAME.aaxplugin) or the shared library inside it. Throws HostError
    // when the module cannot be loaded, lacks an entry point or fails to register. Without
    // stemFormatAnswer the host describes the module as a host that does not say which channel
    // formats it supports.
    explicit PluginModule(const std::string& path, bool stemFormatAnswer = true);
    ~PluginModule();

    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    const ModuleDescription& description() const noexcept { return registered; }
    const EffectDescription& effect() const; // the first effect; throws when there is none

    ModuleHost& host() noexcept { return *moduleHost.get(); }

    // The module's count of live component objects (ACFCanUnloadNow); 0 means it may be unloaded.
    int32_t activeObjects() const;

    uint64_t sdkVersion() const;

    const std::string& libraryPath() const noexcept { return library; }

    // Where a resource the effect names lies in the bundle (empty when the module is not in a bundle).
    std::string resourcePath(const std::string& name) const;

    // The library inside a bundle folder, or the path itself when it is not a folder.
    static std::string libraryIn(const std::string& path);

private:
    struct Exports
    {
        ACFRegisterPluginProc registerPlugin = nullptr;
        ACFRegisterComponentProc registerComponent = nullptr;
        ACFGetClassFactoryProc getClassFactory = nullptr;
        ACFCanUnloadNowProc canUnloadNow = nullptr;
        ACFStartupProc startup = nullptr;
        ACFShutdownProc shutdown = nullptr;
        ACFGetSDKVersionProc getSDKVersion = nullptr;
    };

    void close() noexcept;

    std::string library;
    void* handle = nullptr;
    Exports exports;
    bool started = false;
    ComponentRef<ModuleHost> moduleHost;
    ModuleDescription registered;
};
