// Walks the blocks of a GIF file: the delay of every frame (from its graphic
// control extension), the application extensions and whether the trailer
// ends the file. Malformed data stops the walk with ok false.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

struct TGifBlocks {
    bool ok = false;
    std::vector<int> delays;
    int images = 0;
    QStringList applications;
};

inline TGifBlocks ReadGifBlocks(const QByteArray& bytes)
{
    TGifBlocks blocks;
    const auto at = [&bytes](int i) { return static_cast<unsigned char>(bytes.at(i)); };
    if (bytes.size() < 13 || !bytes.startsWith("GIF89a"))
        return blocks;
    int pos = 13;
    if (at(10) & 0x80)
        pos += 3 << ((at(10) & 7) + 1);
    const auto skipSubBlocks = [&](int p) {
        while (p < bytes.size() && at(p) != 0)
            p += at(p) + 1;
        return p + 1;
    };
    while (pos < bytes.size()) {
        const int kind = at(pos);
        if (kind == 0x3B) {
            blocks.ok = pos + 1 == bytes.size();
            return blocks;
        }
        if (kind == 0x21 && pos + 2 < bytes.size()) {
            const int label = at(pos + 1);
            if (label == 0xF9 && pos + 5 < bytes.size())
                blocks.delays.push_back(at(pos + 4) | (at(pos + 5) << 8));
            if (label == 0xFF && pos + 13 < bytes.size())
                blocks.applications.append(QString::fromLatin1(bytes.mid(pos + 3, 11)));
            pos = skipSubBlocks(pos + 2);
        } else if (kind == 0x2C && pos + 10 < bytes.size()) {
            const int flags = at(pos + 9);
            pos += 10;
            if (flags & 0x80)
                pos += 3 << ((flags & 7) + 1);
            pos = skipSubBlocks(pos + 1);
            ++blocks.images;
        } else {
            return blocks;
        }
    }
    return blocks;
}
