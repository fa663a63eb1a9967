// FFT set-ups and transforms on FFTW (double precision).
//
// FFTW is fastest on interleaved complex data (its split-array interface runs at about half the
// speed) and out of place. So each set-up owns two aligned interleaved scratch arrays, its plans are
// made once from the one to the other, and every transform copies the caller's split data in, runs
// the plan and copies the result back. The copies are short linear passes, the plans always run on
// memory with the alignment they were made for, and the caller's buffers need no particular alignment.
//
// Plans use FFTW_ESTIMATE: the choice of algorithm then does not depend on timing, so the same
// input gives bit-identical output in every run.

#include "platform/vdsp/vDSP.h"

#include <fftw3.h>

#include <mutex>
#include <new>

struct vDSPFftSetup
{
    vDSP_Length log2n = 0;
    std::size_t n = 0;
    fftw_complex* in = nullptr;       // n complex values, or n real ones
    fftw_complex* out = nullptr;      // n complex values, or n / 2 + 1 bins of a real transform
    fftw_plan realForward = nullptr;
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

void releasePlans(vDSPFftSetup& setup)
{
    for (fftw_plan plan : { setup.realForward, setup.complexForward, setup.complexInverse })
        if (plan != nullptr)
            fftw_destroy_plan(plan);
    setup.realForward = setup.complexForward = setup.complexInverse = nullptr;
}

bool usable(const vDSPFftSetup* setup, const DSPDoubleSplitComplex* data, vDSP_Length log2n)
{
    return setup != nullptr && data != nullptr && data->realp != nullptr && data->imagp != nullptr
        && log2n == setup->log2n;
}
}  // namespace

extern "C" {

FFTSetupD vDSP_create_fftsetupD(vDSP_Length log2n, FFTRadix radix)
{
    if (radix != kFFTRadix2 || log2n > maxLog2n)
        return nullptr;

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
        setup->complexForward = fftw_plan_dft_1d(n, setup->in, setup->out, FFTW_FORWARD, FFTW_ESTIMATE);
        setup->complexInverse = fftw_plan_dft_1d(n, setup->in, setup->out, FFTW_BACKWARD, FFTW_ESTIMATE);
    }

    if (setup->realForward == nullptr || setup->complexForward == nullptr || setup->complexInverse == nullptr)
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
    if (! usable(setup, C, log2n) || direction != kFFTDirection_Forward || log2n == 0)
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
    if (! usable(setup, C, log2n))
        return;

    fftw_plan plan = nullptr;
    if (direction == kFFTDirection_Forward)
        plan = setup->complexForward;
    else if (direction == kFFTDirection_Inverse)
        plan = setup->complexInverse;
    else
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

}  // extern "C"
