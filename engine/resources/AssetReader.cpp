/*
 * Walks a JSON tree with small readers, each holding a pointer to one node plus the file name and
 * field path its errors report. Member() and Element() hand out a reader for a child with the path
 * extended, and the Read() overloads check the node's type before they convert it. The tree is not
 * owned, so it must outlive its readers.
 */
#include "engine/resources/AssetReader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace engine {

AssetReader::AssetReader(const nlohmann::json& node, std::string file, std::string path)
    : node_(&node), file_(std::move(file)), path_(std::move(path)) {}

void AssetReader::Read(int& out) const {
    if (!node_->is_number_integer())
        Fail("expected an integer");
    // The parser stores non-negative integers as unsigned. Comparing them as such catches
    // 3000000000, and also values too big for a signed 64-bit read.
    if (node_->is_number_unsigned()) {
        if (node_->get<std::uint64_t>() > std::uint64_t{std::numeric_limits<int>::max()})
            Fail("integer out of range");
    } else {
        const auto value = node_->get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            Fail("integer out of range");
    }
    out = node_->get<int>();
}

void AssetReader::Read(float& out) const {
    if (!node_->is_number())
        Fail("expected a number");
    // Integers pass as well. The check follows the narrowing because 1e39 is finite as a double
    // but not as a float.
    const auto value = static_cast<float>(node_->get<double>());
    if (!std::isfinite(value))
        Fail("number out of range");
    out = value;
}

void AssetReader::Read(bool& out) const {
    if (!node_->is_boolean())
        Fail("expected true or false");
    out = node_->get<bool>();
}

void AssetReader::Read(std::string& out) const {
    if (!node_->is_string())
        Fail("expected a string");
    out = node_->get<std::string>();
}

void AssetReader::Read(Color& out) const {
    if (!node_->is_array() || node_->size() != 4)
        Fail("expected a colour [r, g, b, a]");
    // Each component reads through its own reader, so a bad blue is reported at "[2]"; red and
    // green are already written by then.
    Element(0).Read(out.r);
    Element(1).Read(out.g);
    Element(2).Read(out.b);
    Element(3).Read(out.a);
}

bool AssetReader::Has(std::string_view name) const {
    // A node that is no object answers false, so OptionalField() keeps the default there.
    return node_->is_object() && node_->contains(name);
}

std::vector<std::string> AssetReader::MemberNames() const {
    ExpectObject();
    std::vector<std::string> names;
    for (const auto& item : node_->items())
        names.push_back(item.key());
    return names;
}

AssetReader AssetReader::Member(std::string_view name) const {
    ExpectObject();
    // At the root the path is empty, and the name stands alone without a leading dot.
    std::string path = path_.empty() ? std::string(name) : path_ + "." + std::string(name);
    const auto found = node_->find(name);
    if (found == node_->end())
        throw AssetError(file_ + ": " + path + ": missing field");
    return AssetReader(*found, file_, std::move(path));
}

std::size_t AssetReader::Length() const {
    if (!node_->is_array())
        Fail("expected a list");
    return node_->size();
}

AssetReader AssetReader::Element(std::size_t index) const {
    // The index must be below Length(): the const operator[] does not check it.
    return AssetReader((*node_)[index], file_, path_ + "[" + std::to_string(index) + "]");
}

void AssetReader::ExpectObject() const {
    if (!node_->is_object())
        Fail("expected an object");
}

void AssetReader::Fail(std::string_view what) const {
    if (path_.empty())
        throw AssetError(file_ + ": " + std::string(what));
    throw AssetError(file_ + ": " + path_ + ": " + std::string(what));
}

void AssetReader::Fail(std::string_view subPath, std::string_view what) const {
    std::string path = path_;
    // An index joins without a dot: "rows" with "[2].level" gives "rows[2].level", while "rows"
    // with "size" gives "rows.size".
    if (!path.empty() && !subPath.empty() && subPath.front() != '[')
        path += ".";
    path += subPath;
    if (path.empty())
        throw AssetError(file_ + ": " + std::string(what));
    throw AssetError(file_ + ": " + path + ": " + std::string(what));
}

}  // namespace engine
