// The revision of this host interface. Revisions count up; the framework's wrapper requires at least the
// 2.3.0 revision and enables newer features for the newer revisions, which stay undefined here.
#pragma once

#define AAX_SDK_VERSION (0x0205)
#define AAX_SDK_2p3p0_REVISION (20200000)
#define AAX_SDK_CURRENT_REVISION (20205000)
