#pragma once

#include <nlohmann/json.hpp>

#include <string>

class PluginInstance;

// The parameters of an instance, as describe lists them beside the module's description: for each
// its ID, name, default (normalised and as the effect's text), the texts at both ends of its range
// (in the unit system the instance shows), its steps and whether it may be automated; and the
// unit system with the settings file the effect keeps it in.
class ParameterListJson
{
public:
    // "unitSystem", "settingsFile" and "parameters", in that order.
    static nlohmann::ordered_json of(PluginInstance& instance);

    // Where the effect keeps its per-user settings: the user's configuration folder
    // ($XDG_CONFIG_HOME when it is absolute, else ~/.config, home being $HOME or, without it, the
    // user's entry in the password database), then the maker's and the product's folders.
    static std::string settingsFilePath();
};
