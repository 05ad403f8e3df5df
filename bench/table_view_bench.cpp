// A table view of 10,000 rows, each cell one 32x32 sprite, scrolled by one screen every frame (so
// every visible cell is recycled and filled again from the data source), against a plain batch
// node of as many sprites as the table shows, moved to the cells' places each frame, on the
// headless 640x960 surface. Prints the median per-frame time of each side and the ratio.
#include <GLES2/gl2.h>

#include <cstdio>
#include <vector>

#include "bench/FrameBench.h"
#include "extensions/GUI/scrollview/TableView.h"
#include "tessera/base/Create.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteBatchNode.h"
#include "tessera/textures/Texture2D.h"

using namespace tessera;
using namespace tessera::extension;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr unsigned int kRows = 10000;
constexpr float kRowHeight = 40;
constexpr int kWarmup = 5;
constexpr int kFrames = 120;

// Rows of one sprite each; a recycled cell keeps its sprite.
class SpriteRows : public TableViewDataSource {
public:
    explicit SpriteRows(Texture2D* texture) : _texture(texture) {}
    Size cellSizeForTable(TableView*) override { return Size(kWidth, kRowHeight); }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned int idx) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            Sprite* sprite = Sprite::createWithTexture(_texture);
            sprite->setAnchorPoint(Point(0, 0));
            cell->addChild(sprite, 0, 1);
        }
        // Each row's sprite sits at its own column, as a row's content would differ.
        static_cast<Node*>(cell->getChildren()->getObjectAtIndex(0))
            ->setPositionX(static_cast<float>((idx * 37) % 600));
        return cell;
    }
    unsigned int numberOfCellsInTableView(TableView*) override { return kRows; }

private:
    Texture2D* _texture;
};

}  // namespace

int main() {
    bench::HeadlessScreen screen(kWidth, kHeight);
    if (!screen.ok()) return 1;

    std::vector<unsigned char> pixels(32 * 32 * 4, 0xFF);
    Retained<Texture2D> texture(newAutoreleased<Texture2D>());
    texture->initWithData(pixels.data(), Texture2D::PixelFormat::RGBA8888, 32, 32, Size(32, 32));

    SpriteRows rows(texture);
    Retained<TableView> table(TableView::create(&rows, Size(kWidth, kHeight)));
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    const float top = table->minContainerOffset().y;
    const float screens = static_cast<float>(static_cast<int>(-top / kHeight));
    auto tableFrame = [&](int f) {
        const float page = static_cast<float>(f % static_cast<int>(screens));
        table->setContentOffset(Point(0, top + page * kHeight));
        table->visit();
    };

    // The same number of sprites as the table shows, in one batch, placed where the cells are.
    const unsigned int shown = table->getUsedCells()->count();
    Retained<SpriteBatchNode> batch(SpriteBatchNode::createWithTexture(texture, static_cast<int>(shown)));
    std::vector<Sprite*> sprites;
    for (unsigned int i = 0; i < shown; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint(Point(0, 0));
        batch->addChild(sprite);
        sprites.push_back(sprite);
    }
    const unsigned int perScreen = static_cast<unsigned int>(kHeight / kRowHeight);
    auto batchFrame = [&](int f) {
        const unsigned int first = static_cast<unsigned int>(f % static_cast<int>(screens)) * perScreen;
        for (unsigned int i = 0; i < shown; ++i) {
            const unsigned int idx = first + i;
            sprites[i]->setPosition(Point(static_cast<float>((idx * 37) % 600), kHeight - (i + 1) * kRowHeight));
        }
        batch->visit();
    };

    auto [tableMs, batchMs] = bench::perFrame(tableFrame, batchFrame, kWarmup, kFrames);
    std::printf(
        "table view of %u rows, one screen per frame (%u cells shown): %.3f ms/frame, "
        "batch of %u sprites: %.3f ms/frame, ratio %.3f (aim <= 1.5)\n",
        kRows, shown, tableMs, shown, batchMs, tableMs / batchMs);
    return 0;
}
