#pragma once

#include "module/InstanceTiming.h"
#include "module/PluginModule.h"

#include <nlohmann/json.hpp>

#include <string>

// The recorded description of a module as JSON: the package, and for each effect its names,
// categories, resources (and whether the bundle holds them), creation functions, meters and
// components with their fields, stem formats, plug-in IDs and properties in the order given; then
// what an instance of the first effect, run as `setup`, says of its timing, and the members of
// `parameters` (ParameterListJson).
class DescriptionJson
{
public:
    static std::string of(const PluginModule& module, const InstanceOptions& setup, const InstanceTiming& timing,
                          const nlohmann::ordered_json& parameters);
};
