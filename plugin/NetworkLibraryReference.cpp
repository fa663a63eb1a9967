// The module's own reference to the network library's global state, taken when the module is loaded
// and given back when it is unloaded.
//
// The framework's web streams (the editor's update check) start that state implicitly and nothing ever
// ends it. The TLS library below counts its users, so on each unload of the module its tables (about
// 100 kB) stayed behind for good, and a host that opens and unloads the module again and again grew
// by as much every time. The library's count is shared with the host and any other module, and taking
// and giving back is safe from any thread (this build of it is thread-safe), so a host that uses it too
// keeps its own state.
#include <curl/curl.h>

namespace
{
class NetworkLibraryReference
{
public:
    NetworkLibraryReference() noexcept : taken(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}

    ~NetworkLibraryReference()
    {
        if (taken)
            curl_global_cleanup();
    }

    NetworkLibraryReference(const NetworkLibraryReference&) = delete;
    NetworkLibraryReference& operator=(const NetworkLibraryReference&) = delete;

private:
    const bool taken;
};

// Built with the module and freed when the module is unloaded, after every instance and editor.
const NetworkLibraryReference reference;
} // namespace
