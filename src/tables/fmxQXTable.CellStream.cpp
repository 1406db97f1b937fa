/*
 * Stores a cell's content, background picture, colours and remaining background properties as
 * named entries of a filer. Each entry pairs a reader with a writer and gives the condition for
 * writing it, so both directions are kept side by side and must agree on their layout. The table's
 * StreamSaveInfo influences the writing: it can narrow the content to one page of the cell and
 * decides whether pictures are saved.
 */
#include "tables/fmxQXTable.Stream.h"

#include "graphics/fmxQXFMisc.Objects.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicFuncsFM.h"
#include "graphics/fmxQXGraphicsFM.h"

#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"
#include "framework/streaming/fwProperties.h"

namespace folian {

namespace {

/// Neither no colour nor opaque: the alpha byte is stored apart.
bool HasOpacity(fw::TAlphaColor color)
{
    // For example 0x80FF0000 gives true, 0xFFFF0000 and 0 give false. A colour with a zero alpha
    // byte but other bits set, such as 0x00FF0000, also gives true.
    return color != 0 && color < 0xFF000000u;
}

} // namespace

TQXBackgroundPropertiesSW::TQXBackgroundPropertiesSW(fw::TComponent* owner) : fw::TComponent(owner) { }

void TQXBackgroundPropertiesSW::Publish(fw::Properties<TQXBackgroundPropertiesSW>& table)
{
    table.Add("BP", &TQXBackgroundPropertiesSW::FBP);
}

void TQXTableCellData::CellDataWriter(fw::TStream& stream)
{
    auto* table = GetTable();
    const TQXTableStreamSaveInfo* info = table ? table->StreamSaveInfo() : nullptr;
    // When SaveCellPage reports success the content is done; writing on would put the whole
    // document after the page. In all other cases the full content is written.
    if (info && info->Part && info->CellPtblQXData
        && TQXTableItemInfo::SaveCellPage(stream, *info->CellPtblQXData, info->CellPage))
        return;
    DataWriter(stream);
}

void TQXTableCellData::DefineProperties(fw::TFiler& filer)
{
    TQXItemFormattedData::DefineProperties(filer);
    auto* table = GetTable();
    const bool saveContent = !State.Has(qxstDoNotSaveContent);
    // A cell without a table, or a table without save information, writes no background picture.
    const bool savePictures = table && table->StreamSaveInfo() && table->StreamSaveInfo()->SavePictures;

    filer.DefineBinaryProperty(
        "Data", [this](fw::TStream& stream) { DataReader(stream); },
        [this](fw::TStream& stream) { CellDataWriter(stream); }, saveContent && HasData(true));

    filer.DefineBinaryProperty(
        "BackgroundImg",
        [this](fw::TStream& stream) {
            // The writer leaves the entry empty when there is no graphic holder; such an entry
            // keeps the present picture.
            if (stream.Position() >= stream.Size())
                return;
            std::int32_t length = 0;
            stream.ReadBuffer(&length, 4);
            // The length comes from the stream and is signed, so it is checked before the seek: it
            // may neither step back nor pass the end.
            if (length < 0 || length > stream.Size() - stream.Position())
                throw fw::EReadError("Invalid background picture");
            // The extension is skipped, not used: the loader gets only the bytes after it. With a
            // three-byte extension the picture starts at offset 4 + 3 = 7.
            stream.Seek(length, fw::soCurrent);
            // The old picture goes first, so a failed load leaves the cell without one.
            SetBackgroundImage(nullptr);
            auto picture = QXFLoadPictureBinary2Ex(stream);
            SetBackgroundImage(picture.get());
        },
        [this](fw::TStream& stream) {
            auto* holder = GetBackgroundImageGraphicHolder();
            if (!holder)
                return;
            const auto ext = TQXGraphicHandler::GetGraphicExtByType(holder->GraphicType());
            const std::string bytes(ext.begin(), ext.end());
            const auto length = static_cast<std::int32_t>(bytes.size());
            stream.WriteBuffer(&length, 4);
            stream.WriteBuffer(bytes.data(), bytes.size());
            holder->SaveToStream(stream, true);
        },
        saveContent && HasBackgroundImage() && savePictures);

    struct ColorEntry {
        const char* Name;
        const char* OpacityName;
        fw::TAlphaColor TQXTableCellData::*Field;
        bool ThroughSetter;
    };
    // Static because the readers and writers below hold references to its entries, which must
    // outlive this call if the filer keeps them.
    static constexpr ColorEntry colors[] = {
        {"Color", "ColorOpacity", &TQXTableCellData::FColor, true},
        {"BorderColor", "BorderColorOpacity", &TQXTableCellData::FBorderColor, false},
        {"BorderLightColor", "BorderLightColorOpacity", &TQXTableCellData::FBorderLightColor, false},
    };
    auto store = [this](const ColorEntry& entry, fw::TAlphaColor value) {
        // Only the cell colour goes through its setter on loading; the border colours are put
        // straight into their fields.
        if (entry.ThroughSetter)
            SetColor(value);
        else
            this->*entry.Field = value;
    };
    for (const auto& entry : colors)
        filer.DefineProperty(
            entry.Name, [&entry, store](fw::TReader& reader) { store(entry, ReadQXColorAsColor(reader)); },
            [this, &entry](fw::TWriter& writer) { WriteQXColorAsColor(this->*entry.Field, writer); },
            this->*entry.Field != 0);
    // A second loop, so that the colours come before their opacities: the opacity reader starts
    // from the value already in the field and stores the combined result.
    for (const auto& entry : colors)
        filer.DefineProperty(
            entry.OpacityName,
            [this, &entry, store](fw::TReader& reader) {
                fw::TAlphaColor value = this->*entry.Field;
                ReadQXColorOpacity(value, reader);
                store(entry, value);
            },
            [this, &entry](fw::TWriter& writer) { WriteQXColorOpacity(this->*entry.Field, writer); },
            HasOpacity(this->*entry.Field));

    filer.DefineBinaryProperty(
        "BackgroundProps",
        [this](fw::TStream& stream) {
            BackgroundPropertiesAllocate();
            auto wrapper = fw::Make<TQXBackgroundPropertiesSW>(nullptr);
            // The wrapper makes the properties readable as a root component, and it must point at
            // the allocated object before reading starts. Finalizing comes last, when the loaded
            // values are in place.
            wrapper->FBP = FBackgroundProperties.get();
            fw::TReader reader(stream);
            reader.ReadRootComponent(*wrapper);
            BackgroundPropertiesFinalize();
        },
        [this](fw::TStream& stream) {
            auto wrapper = fw::Make<TQXBackgroundPropertiesSW>(nullptr);
            wrapper->FBP = FBackgroundProperties.get();
            fw::TWriter writer(stream);
            writer.WriteRootComponent(*wrapper);
        },
        FBackgroundProperties && !FBackgroundProperties->AreAllPropertiesDefault());
}

} // namespace folian
