#pragma once
// Expansion helpers for the call table (platform/AndroidCalls.def): the C++ types of
// its kinds and the parameter lists of its rows. A row's parameter sequence is
// expanded behind a placeholder element, so that an empty list works too.
#include <boost/preprocessor/arithmetic/dec.hpp>
#include <boost/preprocessor/cat.hpp>
#include <boost/preprocessor/comparison/greater.hpp>
#include <boost/preprocessor/control/if.hpp>
#include <boost/preprocessor/control/iif.hpp>
#include <boost/preprocessor/punctuation/comma_if.hpp>
#include <boost/preprocessor/seq/for_each_i.hpp>
#include <boost/preprocessor/seq/size.hpp>
#include <boost/preprocessor/stringize.hpp>
#include <boost/preprocessor/tuple/elem.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace GameFramework {
// A text handed to or answered by the platform: null is not the empty text.
using SdkText = std::optional<std::string>;
}  // namespace GameFramework

#define GF_SDK_RESULT(Result) BOOST_PP_CAT(GF_SDK_RESULT_, Result)
#define GF_SDK_RESULT_None void
#define GF_SDK_RESULT_Bool bool
#define GF_SDK_RESULT_Int int32_t
#define GF_SDK_RESULT_Long int64_t
#define GF_SDK_RESULT_Float float
#define GF_SDK_RESULT_Text ::GameFramework::SdkText

#define GF_SDK_PARAM_TYPE(Kind) BOOST_PP_CAT(GF_SDK_PARAM_TYPE_, Kind)
#define GF_SDK_PARAM_TYPE_Int int32_t
#define GF_SDK_PARAM_TYPE_Long int64_t
#define GF_SDK_PARAM_TYPE_Float float
#define GF_SDK_PARAM_TYPE_Bool bool
#define GF_SDK_PARAM_TYPE_Text const ::GameFramework::SdkText&
#define GF_SDK_PARAM_TYPE_IntArray const std::vector<int32_t>&
#define GF_SDK_PARAM_TYPE_TextArray const std::vector<std::string>&

#define GF_SDK_EAT2(i, e)
#define GF_SDK_EACH(M, Params) BOOST_PP_SEQ_FOR_EACH_I(M, ~, (~)Params)
#define GF_SDK_PARAM_COUNT(Params) BOOST_PP_DEC(BOOST_PP_SEQ_SIZE((~)Params))
#define GF_SDK_SEP(i) BOOST_PP_COMMA_IF(BOOST_PP_GREATER(i, 1))
#define GF_SDK_KIND(e) BOOST_PP_TUPLE_ELEM(3, 0, e)
#define GF_SDK_NAME(e) BOOST_PP_TUPLE_ELEM(3, 1, e)
#define GF_SDK_VIS(e) BOOST_PP_TUPLE_ELEM(3, 2, e)

// "int32_t pos, bool flag"
#define GF_SDK_PARAMS(Params) GF_SDK_EACH(GF_SDK_PARAM_DECL, Params)
#define GF_SDK_PARAM_DECL(r, d, i, e) BOOST_PP_IF(i, GF_SDK_PARAM_DECL_N, GF_SDK_EAT2)(i, e)
#define GF_SDK_PARAM_DECL_N(i, e) GF_SDK_SEP(i) GF_SDK_PARAM_TYPE(GF_SDK_KIND(e)) GF_SDK_NAME(e)

// The same, each marked [[maybe_unused]] (default bodies).
#define GF_SDK_PARAMS_UNUSED(Params) GF_SDK_EACH(GF_SDK_PARAM_UNUSED, Params)
#define GF_SDK_PARAM_UNUSED(r, d, i, e) BOOST_PP_IF(i, GF_SDK_PARAM_UNUSED_N, GF_SDK_EAT2)(i, e)
#define GF_SDK_PARAM_UNUSED_N(i, e) GF_SDK_SEP(i)[[maybe_unused]] GF_SDK_PARAM_TYPE(GF_SDK_KIND(e)) GF_SDK_NAME(e)

// "pos, flag"
#define GF_SDK_ARGS(Params) GF_SDK_EACH(GF_SDK_ARG, Params)
#define GF_SDK_ARG(r, d, i, e) BOOST_PP_IF(i, GF_SDK_ARG_N, GF_SDK_EAT2)(i, e)
#define GF_SDK_ARG_N(i, e) GF_SDK_SEP(i) GF_SDK_NAME(e)

// Whether a row has an Android method (its class is not None).
#define GF_SDK_HAS_ANDROID(Class) BOOST_PP_CAT(GF_SDK_HAS_ANDROID_, Class)
#define GF_SDK_HAS_ANDROID_None 0
#define GF_SDK_HAS_ANDROID_GameActHelper 1
#define GF_SDK_HAS_ANDROID_BaseActivityHelper 1
#define GF_SDK_HAS_ANDROID_UserAppHelper 1
#define GF_SDK_HAS_ANDROID_AdsManagerTemplate 1
#define GF_SDK_HAS_ANDROID_Cocos2dxAdsViewHelper 1
#define GF_SDK_HAS_ANDROID_FeedAdsGameHelper 1
#define GF_SDK_HAS_ANDROID_AdsManager 1
#define GF_SDK_HAS_ANDROID_ShareHelper 1

// The row's id (its line in the table).
#define GF_SDK_ROW_ID BOOST_PP_CAT(kAndroidRow_, __LINE__)
