// FFT set-ups and transforms on FFTW (double precision).
//
// FFTW is fastest on interleaved complex data (its split-array interface runs at about half the
// speed) and out of place. So each set-up owns two aligned interleaved scratch arrays and its plans
// are made once from the one to the other. The split-complex calls copy the caller's data in, run
// the plan and copy the result back, so their callers need no particular alignment; the interleaved
// calls (InterleavedFft.h) run the same plans straight on the caller's aligned arrays.
//
// Plans use FFTW_ESTIMATE: the choice of algorithm then does not depend on timing, so the same
// input gives bit-identical output in every run.

#include "platform/vdsp/InterleavedFft.h"
#include "platform/vdsp/vDSP.h"

#include <dlfcn.h>
#include <fftw3.h>

#include <cstdint>
#include <mutex>
#include <new>

struct vDSPFftSetup
{
    vDSP_Length log2n = 0;
    std::size_t n = 0;
    fftw_complex* in = nullptr;  // n complex values, or n real ones
    fftw_complex* out = nullptr; // n complex values, or n / 2 + 1 bins of a real transform
    fftw_plan realForward = nullptr;
    fftw_plan realInverse = nullptr; // from n / 2 + 1 bins to n real samples
    fftw_plan complexForward = nullptr;
    fftw_plan complexInverse = nullptr;
};

namespace
{
// FFTW's planner is not thread-safe; transforms are, so only planning and destruction take this.
// It orders this library's own set-ups only: other code in the process that plans with FFTW (in a
// host, another plug-in) does not take it.
std::mutex& plannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

constexpr vDSP_Length maxLog2n = 24;

// FFTW keeps its planner's state (what it learned about each length, its twiddle tables) in the
// library's own memory for the life of the process and frees it only in fftw_cleanup. A plug-in
// module that brought the library in takes it out again when the host unloads the module, and
// that state is lost for good: about 224 kB with every unload. So the library stays loaded once a
// set-up has been made, and a module loaded again finds it, and its state, where it was.
// fftw_cleanup instead would free state that another user of the same library in the host's
// process (the host itself, another plug-in) may still be planning with.
void keepFftLibraryLoaded()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Dl_info fftw {};
        Dl_info self {};
        if (::dladdr(reinterpret_cast<void*>(&fftw_execute), &fftw) == 0 || fftw.dli_fname == nullptr
            || ::dladdr(reinterpret_cast<void*>(&keepFftLibraryLoaded), &self) == 0)
            return;
        // Linked into this very object, the library goes and comes with it: nothing to keep.
        if (fftw.dli_fbase == self.dli_fbase)
            return;
        // Already loaded; RTLD_NODELETE makes it stay so. The handle is deliberately never closed.
        ::dlopen(fftw.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    });
}

void releasePlans(vDSPFftSetup& setup)
{
    for (fftw_plan plan : { setup.realForward, setup.realInverse, setup.complexForward, setup.complexInverse })
        if (plan != nullptr)
            fftw_destroy_plan(plan);
    setup.realForward = setup.realInverse = setup.complexForward = setup.complexInverse = nullptr;
}

bool usable(const vDSPFftSetup* setup, const DSPDoubleSplitComplex* data, vDSP_Length log2n)
{
    return setup != nullptr && data != nullptr && data->realp != nullptr && data->imagp != nullptr
        && log2n == setup->log2n;
}

// A plan may run on other arrays than it was made for only when they are aligned like those.
bool aligned(const void* data)
{
    return data != nullptr && reinterpret_cast<std::uintptr_t>(data) % zunFftAlignment == 0;
}

fftw_complex* asFftw(DSPDoubleComplex* data)
{
    return reinterpret_cast<fftw_complex*>(data);
}

// The complex plan for a direction; none for a direction that is neither.
fftw_plan complexPlan(const vDSPFftSetup* setup, FFTDirection direction)
{
    if (direction == kFFTDirection_Forward)
        return setup->complexForward;
    if (direction == kFFTDirection_Inverse)
        return setup->complexInverse;
    return nullptr;
}
} // namespace

extern "C" {

FFTSetupD vDSP_create_fftsetupD(vDSP_Length log2n, FFTRadix radix)
{
    if (radix != kFFTRadix2 || log2n > maxLog2n)
        return nullptr;

    keepFftLibraryLoaded();

    auto* setup = new (std::nothrow) vDSPFftSetup;
    if (setup == nullptr)
        return nullptr;

    setup->log2n = log2n;
    setup->n = std::size_t { 1 } << log2n;
    setup->in = fftw_alloc_complex(setup->n);
    setup->out = fftw_alloc_complex(setup->n);

    if (setup->in != nullptr && setup->out != nullptr)
    {
        const int n = static_cast<int>(setup->n);
        auto* real = reinterpret_cast<double*>(setup->in);

        std::lock_guard lock(plannerMutex());
        setup->realForward = fftw_plan_dft_r2c_1d(n, real, setup->out, FFTW_ESTIMATE);
        setup->realInverse = fftw_plan_dft_c2r_1d(n, setup->out, real, FFTW_ESTIMATE);
        setup->complexForward = fftw_plan_dft_1d(n, setup->in, setup->out, FFTW_FORWARD, FFTW_ESTIMATE);
        setup->complexInverse = fftw_plan_dft_1d(n, setup->in, setup->out, FFTW_BACKWARD, FFTW_ESTIMATE);
    }

    if (setup->realForward == nullptr || setup->realInverse == nullptr || setup->complexForward == nullptr
        || setup->complexInverse == nullptr)
    {
        vDSP_destroy_fftsetupD(setup);
        return nullptr;
    }
    return setup;
}

void vDSP_destroy_fftsetupD(FFTSetupD setup)
{
    if (setup == nullptr)
        return;
    {
        std::lock_guard lock(plannerMutex());
        releasePlans(*setup);
    }
    fftw_free(setup->in);
    fftw_free(setup->out);
    delete setup;
}

void vDSP_fft_zripD(FFTSetupD setup, const DSPDoubleSplitComplex* C, vDSP_Stride IC, vDSP_Length log2n,
                    FFTDirection direction)
{
    if (!usable(setup, C, log2n) || direction != kFFTDirection_Forward || log2n == 0)
        return;

    const std::size_t half = setup->n / 2;
    double* re = C->realp;
    double* im = C->imagp;

    // The split arrays hold the even and odd samples: interleaved again they are the signal itself.
    auto* x = reinterpret_cast<double*>(setup->in);
    for (std::size_t k = 0; k < half; ++k)
    {
        x[2 * k] = re[static_cast<vDSP_Stride>(k) * IC];
        x[2 * k + 1] = im[static_cast<vDSP_Stride>(k) * IC];
    }

    fftw_execute(setup->realForward);

    const fftw_complex* bins = setup->out;
    re[0] = 2.0 * bins[0][0];
    im[0] = 2.0 * bins[half][0];
    for (std::size_t k = 1; k < half; ++k)
    {
        re[static_cast<vDSP_Stride>(k) * IC] = 2.0 * bins[k][0];
        im[static_cast<vDSP_Stride>(k) * IC] = 2.0 * bins[k][1];
    }
}

void vDSP_fft_zipD(FFTSetupD setup, const DSPDoubleSplitComplex* C, vDSP_Stride IC, vDSP_Length log2n,
                   FFTDirection direction)
{
    if (!usable(setup, C, log2n))
        return;

    const fftw_plan plan = complexPlan(setup, direction);
    if (plan == nullptr)
        return;

    const std::size_t n = setup->n;
    double* re = C->realp;
    double* im = C->imagp;
    fftw_complex* z = setup->in;
    for (std::size_t k = 0; k < n; ++k)
    {
        z[k][0] = re[static_cast<vDSP_Stride>(k) * IC];
        z[k][1] = im[static_cast<vDSP_Stride>(k) * IC];
    }

    fftw_execute(plan);

    const fftw_complex* result = setup->out;
    for (std::size_t k = 0; k < n; ++k)
    {
        re[static_cast<vDSP_Stride>(k) * IC] = result[k][0];
        im[static_cast<vDSP_Stride>(k) * IC] = result[k][1];
    }
}

void zunFftRealForward(FFTSetupD setup, const double* x, DSPDoubleComplex* X)
{
    if (setup == nullptr || !aligned(x) || !aligned(X))
        return;
    // An out-of-place real forward transform leaves its input as it was.
    fftw_execute_dft_r2c(setup->realForward, const_cast<double*>(x), asFftw(X));
}

void zunFftRealInverse(FFTSetupD setup, DSPDoubleComplex* X, double* x)
{
    if (setup == nullptr || !aligned(X) || !aligned(x))
        return;
    fftw_execute_dft_c2r(setup->realInverse, asFftw(X), x);
}

void zunFftComplex(FFTSetupD setup, const DSPDoubleComplex* in, DSPDoubleComplex* out, FFTDirection direction)
{
    if (setup == nullptr || !aligned(in) || !aligned(out))
        return;

    const fftw_plan plan = complexPlan(setup, direction);
    if (plan == nullptr)
        return;
    // An out-of-place complex transform leaves its input as it was.
    fftw_execute_dft(plan, asFftw(const_cast<DSPDoubleComplex*>(in)), asFftw(out));
}

} // extern "C"
