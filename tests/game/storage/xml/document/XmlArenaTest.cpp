#include "game/storage/xml/document/XmlArena.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// A document of many elements, large enough to fill several chunks.
std::string ManyElements(int count)
{
    std::string text = "<Root>\n";
    for (int i = 0; i < count; ++i)
        text += "\t<Item id=\"item" + std::to_string(i) + "\" caption=\"a caption longer than a short text\"/>\n";
    return text + "</Root>";
}

// A document with every kind of piece a read makes: texts with and without
// references, comments, white space kept as read, attributes in either quote
// and with references, an element's end tag with space in it.
std::string EveryKindOfPiece(int count)
{
    std::string text = "<?xml version=\"1.0\"?>\n<!-- before -->\n<Root>\n";
    for (int i = 0; i < count; ++i) {
        std::string n = std::to_string(i);
        text += "\t<Item id='item" + n + "' a = \"x&amp;y\" b=\"plain\" >text " + n +
                " &lt;with references&gt;<!-- note " + n + " --><Inner/>  </Item >\n";
    }
    return text + "</Root>\n<!-- after -->";
}

// The chunk that reads carve from stays between reads; every other goes
// with its last block.
constexpr std::size_t KEPT_CHUNKS = 1;
// What stays mapped after a large release: the spare slabs, and the slab of
// the chunk that reads carve from.
constexpr std::size_t KEPT_SLABS = XmlArena::MAX_SPARE_SLABS + 1;

} // namespace

// Releasing a read document gives its chunks back, however large it was: a
// block of any kind of piece left behind would keep its chunk.
TEST(XmlArenaTest, ReleasedDocumentGivesItsChunksBack)
{
    const struct {
        const char* kind;
        std::string text;
    } documents[] = {
        {"elements with attributes", ManyElements(5000)},
        {"every kind of piece", EveryKindOfPiece(2000)},
    };
    for (const auto& d : documents) {
        SCOPED_TRACE(d.kind);
        ObjectSmartPointer<XmlDocumentRead> document = ReadText(d.text);
        EXPECT_GT(XmlArena::ChunkCount(), 3u);
        document = ObjectSmartPointer<XmlDocumentRead>();
        EXPECT_LE(XmlArena::ChunkCount(), KEPT_CHUNKS);
    }
}

// Pieces kept or moved out of a read document live on after it is released,
// in their own tree or alone, and their chunks go only with them; weak links
// to released pieces see them gone.
TEST(XmlArenaTest, PiecesOutliveTheirDocument)
{
    ObjectSmartPointer<XmlDocumentRead> document = ReadText(ManyElements(5000) + "<!-- after -->");
    ObjectWeakPointer<XmlElement> root = document->GetRootElement();
    ObjectWeakPointer<XmlElement> first = root->GetFirstChildElement("Item");
    ObjectWeakPointer<XmlElement> gone = first->GetNextElement("Item");

    // Moved: an attribute into a tree built by code, a child element out alone.
    ObjectSmartPointer<XmlElement> built(new XmlElement("Built"));
    built->AddAttribute(first->RemoveAttribute("caption"));
    ObjectSmartPointer<XmlNode> kept = first->Unlink();
    document = ObjectSmartPointer<XmlDocumentRead>();

    EXPECT_EQ(gone.GetLinkInfo()->_hardLinkCount, -1);
    EXPECT_EQ(WrittenText(built), "<Built caption=\"a caption longer than a short text\"/>");
    EXPECT_EQ(Describe(kept.DynamicCast<XmlElement>()), "<Item id=[item0]></>");
    EXPECT_GT(XmlArena::ChunkCount(), 0u);

    built = ObjectSmartPointer<XmlElement>();
    kept = ObjectSmartPointer<XmlNode>();
    EXPECT_LE(XmlArena::ChunkCount(), KEPT_CHUNKS);
}

// Pieces made outside a read take their blocks from the pools, and a read
// inside a read shares the arena with it.
TEST(XmlArenaTest, OnlyReadsTakeBlocksFromTheArena)
{
    EXPECT_EQ(XmlArena::Allocate(16), nullptr);
    {
        XmlArena::Scope outer;
        {
            XmlArena::Scope inner;
        }
        void* block = XmlArena::Allocate(16);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(XmlArena::Allocate(XmlArena::MAX_BLOCK_SIZE + 1), nullptr);
        EXPECT_TRUE(XmlArena::Release(block, 16));
    }
    EXPECT_EQ(XmlArena::Allocate(16), nullptr);
    int local = 0;
    EXPECT_FALSE(XmlArena::Release(&local, sizeof local));
    EXPECT_FALSE(XmlArena::Release(nullptr, 16));
}

// Chunks go back whole and are carved again without being cleared, so every
// block handed out must still be zero, whatever the chunk held before.
TEST(XmlArenaTest, ReusedChunksHandOutClearedBlocks)
{
    constexpr std::size_t SIZES[] = {8, 24, 200, XmlArena::MAX_BLOCK_SIZE};
    constexpr unsigned char OLD_BYTE = 0xAB;
    constexpr std::size_t CHUNKS_FILLED = 3;
    for (std::size_t size : SIZES) {
        SCOPED_TRACE("block size " + std::to_string(size));
        XmlArena::Scope scope;
        const std::size_t count = CHUNKS_FILLED * XmlArena::CHUNK_SIZE / size;
        std::vector<void*> blocks(count);
        for (void*& block : blocks) {
            block = XmlArena::Allocate(size);
            ASSERT_NE(block, nullptr);
            std::memset(block, OLD_BYTE, size);
        }
        for (void* block : blocks)
            XmlArena::Release(block, size);
        std::size_t dirty = 0;
        for (void*& block : blocks) {
            block = XmlArena::Allocate(size);
            ASSERT_NE(block, nullptr);
            const auto* bytes = static_cast<const unsigned char*>(block);
            dirty +=
                static_cast<std::size_t>(std::count_if(bytes, bytes + size, [](unsigned char b) { return b != 0; }));
        }
        EXPECT_EQ(dirty, 0u);
        for (void* block : blocks)
            XmlArena::Release(block, size);
    }
}

// A large document's emptied slabs are kept for the next read only up to a
// few; the rest go back to the system instead of staying with the process,
// by the end of the release (a tree's release gathers them to give them back
// together).
TEST(XmlArenaTest, FewEmptiedSlabsAreKept)
{
    ObjectSmartPointer<XmlDocumentRead> document = ReadText(ManyElements(40000));
    EXPECT_GT(XmlArena::MappedSlabCount(), KEPT_SLABS);
    document = ObjectSmartPointer<XmlDocumentRead>();
    EXPECT_GT(XmlArena::SpareSlabCount(), 0u);
    EXPECT_LE(XmlArena::SpareSlabCount(), XmlArena::MAX_SPARE_SLABS);
    EXPECT_LE(XmlArena::ChunkCount(), KEPT_CHUNKS);
    EXPECT_LE(XmlArena::MappedSlabCount(), KEPT_SLABS);
}

#if defined(CZ_ADDRESS_SANITIZER)
// Nothing is filled at a release any more: the sanitizer is what catches a
// piece read after its document went, also once its chunk went back whole.
TEST(XmlArenaDeathTest, PieceReadAfterItsDocumentIsReported)
{
    for (int elements : {3, 5000}) {
        SCOPED_TRACE("elements " + std::to_string(elements));
        EXPECT_DEATH(
            {
                ObjectSmartPointer<XmlDocumentRead> document = ReadText(ManyElements(elements));
                XmlElement* first = document->GetRootElement()->GetFirstChildElement("Item").operator->();
                document = ObjectSmartPointer<XmlDocumentRead>();
                std::printf("%s\n", first->GetName().c_str());
            },
            "use-after-poison");
    }
}
#endif

} // namespace CZ_TEST_FILE
