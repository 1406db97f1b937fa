#pragma once

// What the benches share: a root document with its own style sheet and root properties, and a timer.

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "style/fmxQXStyle.h"

#include <chrono>

namespace folian::bench {

class BenchDocument : public TCustomQXData {
    FW_CLASS(BenchDocument, TCustomQXData)

public:
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    fw::Owned<TQXDataRootProperties> Props = fw::Make<TQXDataRootProperties>(nullptr);
    TQXFlags GetFlags() const override { return {qxflRoot}; }
    void SetFlags(TQXFlags) override { }
    TQXStyle* GetQXStyle() override { return Style.get(); }
    TQXDataRootProperties* GetRootProperties() override { return Props.get(); }
};

/// How long `f` takes, in milliseconds.
template <class F> double Milliseconds(F f)
{
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace folian::bench
