/*
 * Lists an instance's parameters for describe: for each ID it asks the effect for the name, the
 * normalised default, the number of steps and whether it is automatable, and the instance for the
 * texts of the default and of both ends of the range. The unit system is then read from those
 * default texts, and the settings file path is built from the configuration folder and the host
 * identity. The result holds "unitSystem", "settingsFile" and "parameters", in that order.
 */
#include "ParameterListJson.h"

#include "HostIdentity.h"
#include "component/HostString.h"
#include "module/PluginInstance.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace
{
using Json = nlohmann::ordered_json;

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The unit system shows in the distance's texts: feet or metres.
std::string unitSystemOf(const Json& parameters)
{
    for (const auto& parameter : parameters)
    {
        // The first parameter whose default text ends in " ft" or " m" decides; "5 m" gives
        // metric, and with no such text the result is "unknown".
        const auto text = parameter["defaultText"].get<std::string>();
        if (endsWith(text, " ft"))
            return "imperial";
        if (endsWith(text, " m"))
            return "metric";
    }
    return "unknown";
}

// The user's home as every program of the user finds it: $HOME, or without it the user's entry in
// the password database.
std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"))
        return home;

    // Without $HOME the password database is asked; an empty result when neither gives a home.
    if (const auto* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;

    return {};
}
} // namespace

std::string ParameterListJson::settingsFilePath()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // A relative $XDG_CONFIG_HOME is ignored; with /x it gives /x/, then the maker's and product's
    // folders and the product's settings file.
    std::string folder = configHome != nullptr && configHome[0] == '/' ? configHome : homeFolder() + "/.config";
    return folder + "/" + HostIdentity::maker + "/" + HostIdentity::productName + "/" + HostIdentity::productName
         + ".settings";
}

Json ParameterListJson::of(PluginInstance& instance)
{
    auto& effect = instance.effect();
    auto parameters = Json::array();

    for (const auto& id : instance.parameterIDs())
    {
        HostString name;
        double normalisedDefault = 0.0;
        int32_t steps = 0;
        AAX_CBoolean automatable = 0;
        effect.GetParameterName(id.c_str(), &name);
        effect.GetParameterDefaultNormalizedValue(id.c_str(), &normalisedDefault);
        effect.GetParameterNumberOfSteps(id.c_str(), &steps);
        effect.GetParameterIsAutomatable(id.c_str(), &automatable);

        // The range texts are the effect's texts for the normalised values 0 and 1.
        parameters.push_back({ { "id", id },
                               { "name", name.str() },
                               { "default", normalisedDefault },
                               { "defaultText", instance.textOf(id, normalisedDefault) },
                               { "range", { instance.textOf(id, 0.0), instance.textOf(id, 1.0) } },
                               { "steps", steps },
                               { "automatable", automatable != 0 } });
    }

    return Json { { "unitSystem", unitSystemOf(parameters) },
                  { "settingsFile", settingsFilePath() },
                  { "parameters", std::move(parameters) } };
}
