#pragma once

#include <AAX_Errors.h>

#include <type_traits>

// Writes a host query's answers into the caller's outputs; a null output refuses the query and
// writes nothing.
template <typename A>
AAX_Result answer(A* a, std::type_identity_t<A> valueA)
{
    if (a == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *a = valueA;
    return AAX_SUCCESS;
}

template <typename A, typename B>
AAX_Result answer(A* a, std::type_identity_t<A> valueA, B* b, std::type_identity_t<B> valueB)
{
    if (a == nullptr || b == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *a = valueA;
    *b = valueB;
    return AAX_SUCCESS;
}

template <typename A, typename B, typename C>
AAX_Result answer(A* a, std::type_identity_t<A> valueA, B* b, std::type_identity_t<B> valueB, C* c,
                  std::type_identity_t<C> valueC)
{
    if (a == nullptr || b == nullptr || c == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *a = valueA;
    *b = valueB;
    *c = valueC;
    return AAX_SUCCESS;
}
