#pragma once

// `TPersistent`: an object that can copy itself from another (`Assign`) and that component streams can
// write and read. What a class streams is its published-property table (fwProperties.h) plus the
// properties it defines itself in `DefineProperties` (fwFiler.h).

#include "framework/core/fwObject.h"

namespace fw {

class TFiler;
class TReader;
class TWriter;

/// An object that can be assigned from others and streamed by its published properties.
class TPersistent : public TObject {
    FW_CLASS(TPersistent, TObject)

public:
    /// Makes this object a copy of `source`. The base asks the source to copy itself into this object
    /// (`AssignTo`); a pair of classes that neither side knows raises EConvertError naming both.
    /// A null source is passed to `AssignTo` of nobody and so raises too, unless a class accepts it.
    virtual void Assign(const TPersistent* source);

    /// The object that owns this one for naming and streaming (a collection for its item, a component
    /// for its nested objects); null by default.
    virtual TPersistent* GetOwner() const { return nullptr; }

protected:
    /// Copies this object into `dest`. The base raises EConvertError naming both classes.
    virtual void AssignTo(TPersistent& dest) const;

    /// Declares the properties that the class streams itself, with `TFiler::DefineProperty` and
    /// `TFiler::DefineBinaryProperty`. Called after the published properties, while writing and reading.
    virtual void DefineProperties(TFiler& filer);

    /// Raises EConvertError: "Cannot assign a <source class> to a <this class>" ("nil" for no source).
    [[noreturn]] void AssignError(const TPersistent* source) const;

private:
    friend class TWriter;
    friend class TReader;
};

} // namespace fw
