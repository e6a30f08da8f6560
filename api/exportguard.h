#ifndef PENDROVA_API_EXPORTGUARD_H
#define PENDROVA_API_EXPORTGUARD_H

// Every export runs its body here, so that nothing is thrown across the boundary:
// an exception (a failed allocation, an assertion of the image library) becomes the
// export's failure value.
template <class R, class F> R guarded(R onFailure, F &&body) noexcept
{
    try {
        return body();
    } catch (...) {
        return onFailure;
    }
}

template <class F> void guarded(F &&body) noexcept
{
    try {
        body();
    } catch (...) {
    }
}

#endif
