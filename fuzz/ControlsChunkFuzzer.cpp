// The controls chunk a host restores: any bytes as the chunk's data, given to an initialised
// effect with the plug-in's parameters over a host of our own. Whatever the data, the parameters
// keep numbers, and the chunk saved next compares equal to the live state it was made from.
#include "RecordingHost.h"
#include "TestEffect.h"

#include "AAX_UIDs.h"
#include "ACF/ACFPluginExports.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr AAX_CTypeID kControls = AAX_FourCC("elck");

// An initialised effect over the library tests' host, restarted now and then: the host keeps a
// record of every automation event, which would otherwise grow with every input.
class Session
{
public:
    Session()
    {
        if (ACFStartup(&env.host) != ACF_OK)
            std::abort();
        void* reference = nullptr;
        effect->QueryInterface(IID_IAAXEffectParametersV4, &reference);
        env.automation.applyTo = effect;
        if (effect->Initialize(&env.host) != AAX_SUCCESS)
            std::abort();
    }

    ~Session()
    {
        effect->Uninitialize();
        effect->Release();
        ACFShutdown(nullptr);
    }

    // What the records hold from the inputs before is of no use.
    void forgetCalls()
    {
        env.automation.log.calls.clear();
        env.controller.log.calls.clear();
        env.hostServices.traces.clear();
        env.hostServices.assertions.clear();
    }

    TestHost env;
    TestEffect* effect = new TestEffect;
};

constexpr int inputsPerSession = 4096;

Session& session()
{
    static std::unique_ptr<Session> current;
    static int inputs = 0;
    if (current == nullptr || ++inputs % inputsPerSession == 0)
    {
        current.reset();
        current = std::make_unique<Session>();
    }
    return *current;
}

// A chunk record as a host allocates it: the header, then exactly the data.
std::vector<unsigned char> chunkRecord(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> record(kAAX_PlugInChunkHeaderSize + size);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    chunk->fSize = static_cast<int32_t>(size);
    chunk->fChunkID = kControls;
    if (size > 0)
        std::memcpy(chunk->fData, data, size);
    return record;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    session();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& s = session();
    auto restored = chunkRecord(data, size);
    const auto* chunk = reinterpret_cast<const AAX_SPlugInChunk*>(restored.data());

    AAX_CBoolean equal = 0;
    s.effect->CompareActiveChunk(chunk, &equal);
    s.effect->SetChunk(kControls, chunk);

    for (const char* identifier : { "D", "DA", "G", "MasterBypassID" })
    {
        double value = 0.0;
        if (s.effect->GetParameterNormalizedValue(identifier, &value) != AAX_SUCCESS || !std::isfinite(value))
            std::abort();
    }

    uint32_t savedSize = 0;
    if (s.effect->GetChunkSize(kControls, &savedSize) != AAX_SUCCESS)
        std::abort();
    std::vector<unsigned char> saved(kAAX_PlugInChunkHeaderSize + savedSize);
    auto* savedChunk = reinterpret_cast<AAX_SPlugInChunk*>(saved.data());
    if (s.effect->GetChunk(kControls, savedChunk) != AAX_SUCCESS)
        std::abort();
    savedChunk->fChunkID = kControls;
    if (s.effect->CompareActiveChunk(savedChunk, &equal) != AAX_SUCCESS || !equal)
        std::abort();

    s.forgetCalls();
    return 0;
}
