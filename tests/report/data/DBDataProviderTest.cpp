/*
 * Checks how TQXReportDBDataProvider turns names into datasets, query processors and SQL text.
 * Datasets reach it in two ways: as items of its DataSets collection, which refer to datasets
 * owned by the host, or through the OnCreateDataSet event, which can hand over ownership.
 * CreateQueryProcessor wraps the dataset it gets in a TQXReportDBQueryProcessor and passes on the
 * record count mode and whether to free the dataset. The other tests cover master-detail links,
 * field paths, SQL quoting and streaming, with in-memory TTestDataSet objects as data.
 */
#include "report/data/fmxQXReportDBDataProvider.h"
#include "report/generator/fmxQXReportStartup.h"

#include "framework/streaming/fwFiler.h"

#include "report/data/ReportTestDataSet.h"

#include "foundation/fmxQXTypes.h"

#include <gtest/gtest.h>

using namespace tabulon;
using fw::Variant;
using reporttest::TTestDataSet;

namespace {

/// An item that counts the calls of its change hooks.
class TCountingItem : public TQXDataSetItem {
    FW_CLASS(TCountingItem, TQXDataSetItem)

public:
    using TQXDataSetItem::TQXDataSetItem;
    // Counts calls since the item was made, so a test saves the value before the step it wants to
    // measure.
    int Changes = 0;

protected:
    void AfterChangeDataSet() override { ++Changes; }
};

class TCountingProvider : public TQXReportDBDataProvider {
    FW_CLASS(TCountingProvider, TQXReportDBDataProvider)

public:
    using TQXReportDBDataProvider::TQXReportDBDataProvider;
    // The collection asks the provider for its item class, so this override makes
    // DataSets()->Add() create counting items.
    TQXDataSetItemClass GetDataSetItemClass() override { return fw::ClassOf<TCountingItem>(); }
};

// Makes a dataset without fields, enough for tests that look at names and links. The caller owns
// it and must keep it alive while it is expected to be found through an item.
fw::Owned<TTestDataSet> Table(fw::UnicodeView name)
{
    auto ds = fw::Make<TTestDataSet>();
    ds->SetName(name);
    return ds;
}

// The fields are chosen for the SQL tests: a number that needs no quotes around its value, text
// and memo fields that do, and a name with a blank that must be quoted itself.
fw::Owned<TTestDataSet> Orders()
{
    auto ds = Table(u"Orders");
    ds->AddField(u"CustNo", fw::ftInteger);
    ds->AddField(u"Cust Name", fw::ftWideString);
    ds->AddField(u"Notes", fw::ftWideMemo);
    ds->AddField(u"Name", fw::ftWideString);
    return ds;
}

fw::Owned<folian::TQXStringList> Lines(std::initializer_list<fw::UnicodeView> lines)
{
    auto list = fw::Make<folian::TQXStringList>();
    for (auto line : lines)
        list->Add(line);
    return list;
}

} // namespace

TEST(DBDataProvider, CollectionItemsNameTheirDatasets)
{
    auto provider = fw::Make<TQXReportDBDataProvider>(nullptr);
    auto orders = Table(u"OrdersTable");
    auto* item = provider->DataSets()->Add();
    EXPECT_EQ(item->DisplayName(), u"(undefined)");
    item->SetDataSet(orders.get());
    // An item that has no name of its own takes over the name of the dataset it is given.
    EXPECT_EQ(item->Name(), u"OrdersTable");
    item->SetName(u"Orders");
    // Once the two names differ, the display name shows the dataset first and the item's name in
    // brackets.
    EXPECT_EQ(item->DisplayName(), u"OrdersTable (Orders)");
    item->SetName(u"ORDERS"); // only the case changes: the item finds itself, which is no duplicate
    EXPECT_EQ(item->Name(), u"ORDERS");

    auto* second = provider->DataSets()->Add();
    try {
        // Names are compared without regard to case, so "orders" collides with "ORDERS" of the
        // first item. FAIL is reached only if SetName accepts the duplicate.
        second->SetName(u"orders");
        FAIL();
    } catch (const folian::EFolianError& e) {
        EXPECT_EQ(e.Message(), u"Duplicate dataset name orders");
    }
    // An empty name is accepted, and the refused one has left the first item as it was: it is
    // still found at index 0 by name and by dataset.
    second->SetName(u"");
    EXPECT_EQ(provider->DataSets()->IndexOfName(u"Orders"), 0);
    EXPECT_EQ(provider->DataSets()->IndexOfDataSet(orders.get()), 0);

    fw::TStringList tables;
    second->SetName(u"Customers");
    provider->GetTableList(tables);
    EXPECT_EQ(tables.Text(), u"ORDERS\r\nCustomers\r\n");

    // Assigning copies name, dataset and mode.
    item->UseRecordCount = qxrrcmUseAlways;
    // Both items are called ORDERS after this, so Assign allows an equality that SetName refuses.
    second->Assign(item);
    EXPECT_EQ(second->Name(), u"ORDERS");
    EXPECT_EQ(second->DataSet(), orders.get());
    EXPECT_EQ(second->UseRecordCount, qxrrcmUseAlways);
}

TEST(DBDataProvider, WatchesADatasetWhileAnyItemHoldsIt)
{
    auto provider = fw::Make<TCountingProvider>(nullptr);
    auto shared = Table(u"Shared");
    auto other = Table(u"Other");
    auto* a = dynamic_cast<TCountingItem*>(provider->DataSets()->Add());
    ASSERT_NE(a, nullptr); // the item class came from the provider while it was made
    auto* b = static_cast<TCountingItem*>(provider->DataSets()->Add());
    a->SetDataSet(shared.get());
    b->SetDataSet(shared.get());
    // Item b leaves the shared dataset while a still holds it. The provider must go on watching
    // it, or a would keep a pointer to a destroyed dataset after the reset below.
    b->SetDataSet(other.get());
    // SetDataSet has already run the hook, so only the difference from this value shows what the
    // destruction causes.
    int changes = a->Changes;
    shared.reset();
    EXPECT_EQ(a->DataSet(), nullptr);
    EXPECT_EQ(a->Changes, changes + 1); // the provider told the item, which let go through its hooks
    other.reset();
    EXPECT_EQ(b->DataSet(), nullptr);
}

TEST(DBDataProvider, DataQueriesReadTheNamedItems)
{
    auto provider = fw::Make<TQXReportDBDataProvider>(nullptr);
    auto orders = Orders();
    orders->Rows.push_back({Variant(5), Variant(u"Ann"), Variant(u"x"), Variant(u"y")});
    auto* item = provider->DataSets()->Add();
    item->SetDataSet(orders.get());
    item->UseRecordCount = qxrrcmUseAlways;

    // An unknown name gives a null processor and no exception; the lookup below also shows that
    // case doesn't matter.
    EXPECT_EQ(provider->CreateQueryProcessor(u"Nothing"), nullptr);
    auto p = provider->CreateQueryProcessor(u"orders");
    ASSERT_NE(p, nullptr);
    auto* db = dynamic_cast<TQXReportDBQueryProcessor*>(p.get());
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->DataSet(), orders.get());
    // The dataset belongs to the host, so the processor must not free it. The count mode comes
    // from the item, not from the provider.
    EXPECT_FALSE(db->DestroyAfterUse());
    EXPECT_EQ(db->UseRecordCount(), qxrrcmUseAlways);
    ASSERT_TRUE(p->Execute());
    EXPECT_EQ(p->GetRecordCount(), 1);
    p.reset();
    EXPECT_NE(orders->FieldCount(), 0); // the host's dataset stays

    fw::TStringList fields;
    provider->GetFieldList(u"Orders", fields);
    EXPECT_EQ(fields.Text(), u"CustNo\r\nCust Name\r\nNotes\r\nName\r\n");
}

TEST(DBDataProvider, TheHostsEventSuppliesDatasets)
{
    auto provider = fw::Make<TQXReportDBDataProvider>(nullptr);
    // A weak reference becomes empty when its dataset is destroyed, so it shows whether the
    // dataset is alive without keeping it so.
    fw::Weak<fw::TDataSet> made;
    int created = 0, opened = 0;
    // The query events have to be set before CreateQueryProcessor, which copies them onto the new
    // dataset.
    provider->AfterQueryOpen = [&](fw::TDataSet&) { ++opened; };
    provider->OnDataSetCreated = [&](TQXReportCustomDBDataProvider&, fw::TDataSet& ds) {
        ++created;
        EXPECT_EQ(&ds, made.Get());
    };
    // The last two parameters are results: the handler may fill in a dataset and change the mode,
    // which starts at the provider's default. If it leaves the dataset empty, as for "other", the
    // provider goes on to look for an item with the name of the query.
    provider->OnCreateDataSet = [&](TQXReportCustomDBDataProvider&, fw::UnicodeView query, TQXQueryDataSet& dataSet,
                                    TQXReportRecordCountMode& mode) {
        EXPECT_EQ(mode, qxrrcmUseIfAvailable);
        if (query == u"fail")
            throw fw::Exception("no such query");
        if (query != u"made" && query != u"fail after")
            return;
        auto ds = fw::Make<TTestDataSet>();
        ds->AddField(u"N", fw::ftInteger);
        // The weak reference is taken before the move, because ds no longer holds the dataset
        // after it.
        made = ds.get();
        dataSet = TQXQueryDataSet(std::move(ds));
        mode = qxrrcmDoNotUse;
        // By now the dataset has been handed to dataSet, so the provider's side must free it when
        // the handler throws.
        if (query == u"fail after")
            throw fw::Exception("failed after making it");
    };

    auto p = provider->CreateQueryProcessor(u"made");
    ASSERT_NE(p, nullptr);
    auto* db = static_cast<TQXReportDBQueryProcessor*>(p.get());
    // A dataset handed over by the handler belongs to the processor, in contrast to one from the
    // collection, and goes with it at the reset below.
    EXPECT_TRUE(db->DestroyAfterUse());
    EXPECT_EQ(db->UseRecordCount(), qxrrcmDoNotUse);
    EXPECT_EQ(created, 1);
    ASSERT_TRUE(p->Execute());
    EXPECT_EQ(opened, 1); // the provider's query events were copied onto it
    p.reset();
    EXPECT_FALSE(made);

    // An exception in the handler doesn't reach the caller; the result is a null processor, as for
    // an unknown name.
    EXPECT_EQ(provider->CreateQueryProcessor(u"fail"), nullptr);
    EXPECT_EQ(provider->CreateQueryProcessor(u"fail after"), nullptr);
    EXPECT_FALSE(made); // freed on the way out
    EXPECT_EQ(provider->CreateQueryProcessor(u"other"), nullptr); // the collection has no such item
}

TEST(DBDataProvider, MasterDetailFromMasterSources)
{
    auto provider = fw::Make<TQXReportDBDataProvider>(nullptr);
    auto customers = Table(u"Customers"), orders = Table(u"Orders"), lines = Table(u"Lines"), outside = Table(u"X");
    auto customerSource = fw::Make<fw::TDataSource>(nullptr), orderSource = fw::Make<fw::TDataSource>(nullptr),
         outsideSource = fw::Make<fw::TDataSource>(nullptr);
    customerSource->SetDataSet(customers.get());
    orderSource->SetDataSet(orders.get());
    outsideSource->SetDataSet(outside.get());
    // The links form a chain: Lines points to Orders through orderSource, and Orders to Customers
    // through customerSource. Orders is therefore both a detail and a master.
    orders->SetMasterSource(customerSource.get());
    lines->SetMasterSource(orderSource.get());
    for (auto* ds : {customers.get(), orders.get(), lines.get()})
        provider->DataSets()->Add()->SetDataSet(ds);
    auto* stray = provider->DataSets()->Add();
    stray->SetName(u"Stray");
    auto strayData = Table(u"StrayData");
    strayData->SetMasterSource(outsideSource.get()); // its master is no item of the provider
    stray->SetDataSet(strayData.get());

    EXPECT_TRUE(provider->IsMasterDetailPredefined());
    EXPECT_FALSE(provider->IsDetailTableName(u"Customers"));
    EXPECT_TRUE(provider->IsDetailTableName(u"Orders"));
    EXPECT_TRUE(provider->IsDetailTableName(u"lines"));
    // Having a master source isn't enough to be a detail: the dataset behind it must belong to an
    // item of the same provider.
    EXPECT_FALSE(provider->IsDetailTableName(u"Stray"));
    EXPECT_FALSE(provider->IsDetailTableName(u"Nothing"));
    EXPECT_TRUE(provider->IsMasterTableName(u"Customers"));
    EXPECT_TRUE(provider->IsMasterTableName(u"Orders"));
    EXPECT_FALSE(provider->IsMasterTableName(u"Lines"));
    folian::TQXStringList details;
    // The old entry shows that the list is cleared before it is filled, also when there are no
    // details to add, as for Lines.
    details.Add(u"stale");
    provider->GetDetailTableList(u"Customers", details);
    EXPECT_EQ(details.Text(), u"Orders\r\n");
    provider->GetDetailTableList(u"Lines", details);
    EXPECT_EQ(details.Count(), 0);
    EXPECT_EQ(provider->DataSets()->Items(0)->GetMasterSource(), nullptr);
}

TEST(DBDataProvider, ObjectFieldsListTheirPaths)
{
    auto provider = fw::Make<TQXReportDBDataProvider>(nullptr);
    auto people = Table(u"People");
    people->AddField(u"Name", fw::ftWideString);
    // AddField returns a general field, and the cast reaches the object field that can take
    // subfields of its own.
    auto* address = dynamic_cast<fw::TObjectField*>(people->AddField(u"Address", fw::ftADT));
    ASSERT_NE(address, nullptr);
    address->AddField(u"City", fw::ftWideString);
    auto* geo = dynamic_cast<fw::TObjectField*>(address->AddField(u"Geo", fw::ftADT));
    geo->AddField(u"Lat", fw::ftFloat);
    address->AddField(u"Street", fw::ftWideString);
    people->AddField(u"Orders", fw::ftDataSet);
    provider->DataSets()->Add()->SetDataSet(people.get());

    fw::TStringList fields;
    fields.Add(u"stale");
    provider->GetFieldList(u"People", fields);
    // A parent comes before its subfields, and these carry the full dotted path, so
    // Address.Geo.Lat appears two levels down before Address.Street. The dataset field Orders is
    // listed by itself.
    EXPECT_EQ(fields.Text(),
        u"Name\r\nAddress\r\nAddress.City\r\nAddress.Geo\r\nAddress.Geo.Lat\r\nAddress.Street\r\n"
        u"Orders\r\n");
    provider->GetFieldList(u"Nobody", fields);
    EXPECT_EQ(fields.Count(), 0);

    // A subfield is found by its full name, and its handle reads it.
    TQXReportDBQueryProcessor p(people.get(), qxrrcmUseIfAvailable);
    ASSERT_TRUE(p.Execute());
    auto city = p.GetField(u"address.city");
    ASSERT_TRUE(city);
    // The lookup takes the full path, but the field's name is the last part alone.
    EXPECT_EQ(p.GetFieldName(city), u"City");
    EXPECT_EQ(p.GetFieldType(p.GetField(u"Address")), qxrftText);
}

TEST(DBDataProvider, SQLOfDetailQueries)
{
    auto provider = fw::Make<TQXReportDBDataProvider>(nullptr);
    auto orders = Orders();
    provider->DataSets()->Add()->SetDataSet(orders.get());
    auto orderLines = Table(u"OrderLines");
    orderLines->AddField(u"Qty", fw::ftInteger);
    provider->DataSets()->Add()->SetDataSet(orderLines.get());
    // The item's name differs from the dataset's name here, and it is the item's name that appears
    // in the SQL.
    provider->DataSets()->Items(1)->SetName(u"Order Lines");

    struct Case {
        fw::UnicodeView Table;
        std::initializer_list<fw::UnicodeView> Conditions;
        fw::UnicodeView Sql;
    };
    // The type of the field left of the equals sign decides whether the value is quoted. CustNo is
    // a number, so {CustNo} stays bare; Name is text, so {Cust Name} gets outer quotes, and inner
    // ones for its blank, which gives '{'Cust Name'}'. Without conditions the table name itself is
    // the query.
    const Case cases[] = {
        {u"Orders", {}, u"Orders"},
        {u"Orders", {u"CustNo={CustNo}", u"Name={Cust Name}"},
            u"SELECT * FROM Orders WHERE CustNo={CustNo} AND Name='{'Cust Name'}'"},
        {u"Orders", {u"Cust Name={Name}", u"Notes={Notes}"},
            u"SELECT * FROM Orders WHERE \"Cust Name\"='{Name}' AND Notes='{Notes}'"},
        // A literal text is quoted as SQL text; a number stands as it is.
        {u"Orders", {u"Name=O'Brien", u"CustNo=5"}, u"SELECT * FROM Orders WHERE Name='O''Brien' AND CustNo=5"},
        // Without the field's type, nothing is quoted.
        {u"Orders", {u"Missing={X}", u"Name={Cust Name}"},
            u"SELECT * FROM Orders WHERE Missing={X} AND Name={'Cust Name'}"},
        {u"Order Lines", {u"Qty={Qty}"}, u"SELECT * FROM \"Order Lines\" WHERE Qty={Qty}"},
        {u"Un\"known", {u"A={B}"}, u"SELECT * FROM \"Un\"\"known\" WHERE A={B}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fw::UnicodeToUtf8(c.Sql));
        // The temporary list lives until the whole expression has been evaluated, so the reference
        // passed to the call stays valid.
        EXPECT_EQ(provider->GetDataQueryForDetail(c.Table, *Lines(c.Conditions)), c.Sql);
    }
}

TEST(DBDataProvider, SQLQuoting)
{
    auto provider = fw::Make<TQXReportDBDataProvider>(nullptr);
    // A name stays bare if it consists of ASCII letters, digits and underscores and doesn't start
    // with a digit. Others are enclosed in quotes, with a quote inside doubled: a"b becomes
    // "a""b". An empty name gives an empty pair of quotes.
    const std::pair<fw::UnicodeView, fw::UnicodeView> identifiers[] = {
        {u"Orders", u"Orders"},
        {u"_x1", u"_x1"},
        {u"Order Lines", u"\"Order Lines\""},
        {u"a\"b", u"\"a\"\"b\""},
        {u"1st", u"\"1st\""},
        {u"x;DROP TABLE y", u"\"x;DROP TABLE y\""},
        {u"Stra\u00dfe", u"\"Stra\u00dfe\""},
        {u"", u"\"\""},
    };
    for (auto [name, sql] : identifiers)
        EXPECT_EQ(provider->GetSQLIdentifier(name), sql);
    EXPECT_EQ(provider->GetSQLString(u"O'Brien"), u"'O''Brien'");
    // GetSQLString doubles the apostrophe and leaves the backslash alone.
    EXPECT_EQ(provider->GetSQLString(u"a\\'; --"), u"'a\\''; --'");
    provider->SQLIdentifierOpenQuote = u'[';
    provider->SQLIdentifierCloseQuote = u']';
    // With brackets as quotes it is the closing one that gets doubled inside the name, because it
    // would otherwise end the identifier early.
    EXPECT_EQ(provider->GetSQLIdentifier(u"a]b c"), u"[a]]b c]");

    // EscapeSQLString follows another rule than GetSQLString: it puts a backslash before special
    // characters and turns tab, line feed and carriage return into a backslash and a letter.
    EXPECT_EQ(EscapeSQLString(u"a%b'c"), u"a\\%b\\'c");
    EXPECT_EQ(EscapeSQLString(u"\"&/\\\t\n\rz"), u"\\\"\\&\\/\\\\\\t\\n\\rz");
    EXPECT_EQ(TQXReportCustomDBDataProvider::QuoteZTDataField(u"{Cust Name}"), u"{'Cust Name'}");
    // Quotes are added only inside braces and only where the name needs them; an apostrophe in the
    // name is doubled. Text without braces comes back unchanged.
    EXPECT_EQ(TQXReportCustomDBDataProvider::QuoteZTDataField(u"{O'Neil Id}"), u"{'O''Neil Id'}");
    EXPECT_EQ(TQXReportCustomDBDataProvider::QuoteZTDataField(u"{CustNo}"), u"{CustNo}");
    EXPECT_EQ(TQXReportCustomDBDataProvider::QuoteZTDataField(u"Cust Name"), u"Cust Name");
}

namespace {

/// A root that streams the components it owns, as a form does.
class TTestForm : public fw::TComponent {
    FW_CLASS(TTestForm, fw::TComponent)

public:
    using fw::TComponent::TComponent;
    void GetChildren(const fw::TGetChildProc& proc, fw::TComponent*) override
    {
        // Passing on the owned components in index order puts the dataset and the provider into
        // the stream together with the form.
        for (int i = 0; i < ComponentCount(); ++i)
            proc(*Components(i));
    }
};

} // namespace

TEST(DBDataProvider, StreamsItsItemsWithTheForm)
{
    QXReportStartup();
    // Reading has to create a TTestDataSet from the stream, so the class is registered before
    // that.
    fw::RegisterClass<TTestDataSet>();
    auto form = fw::Make<TTestForm>(nullptr);
    form->SetName(u"Form");
    auto* orders = form->InsertComponent(fw::Make<TTestDataSet>(form.get()));
    orders->SetName(u"OrdersTable");
    auto* provider
        = static_cast<TQXReportDBDataProvider*>(form->InsertComponent(fw::Make<TQXReportDBDataProvider>(form.get())));
    provider->SetName(u"Provider");
    provider->UseRecordCount = qxrrcmDoNotUse;
    auto* item = provider->DataSets()->Add();
    item->SetDataSet(static_cast<fw::TDataSet*>(orders));
    item->SetName(u"Orders");
    item->UseRecordCount = qxrrcmUseAlways;
    // This item has no dataset, which checks that an empty reference also survives writing and
    // reading.
    provider->DataSets()->Add()->SetName(u"Spare");

    fw::TMemoryStream stream;
    fw::WriteComponent(stream, *form);
    // Writing leaves the position at the end of the stream, so it is set back before reading.
    stream.SetPosition(0);
    auto read = fw::Make<TTestForm>(nullptr);
    fw::ReadComponent(stream, *read);

    auto* readProvider = dynamic_cast<TQXReportDBDataProvider*>(read->FindComponent(u"Provider"));
    ASSERT_NE(readProvider, nullptr);
    EXPECT_EQ(readProvider->UseRecordCount, qxrrcmDoNotUse);
    ASSERT_EQ(readProvider->DataSets()->Count(), 2);
    TQXDataSetItem* readItem = readProvider->DataSets()->Items(0);
    EXPECT_EQ(readItem->Name(), u"Orders");
    EXPECT_EQ(readItem->UseRecordCount, qxrrcmUseAlways);
    // The reference must lead to the dataset of the form that was read, not to the one in the
    // original form, which is still alive here.
    EXPECT_EQ(readItem->DataSet(), read->FindComponent(u"OrdersTable"));
    EXPECT_EQ(readProvider->DataSets()->Items(1)->DataSet(), nullptr);
}
