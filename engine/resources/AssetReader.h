#pragma once
// Reads one JSON node of a settings asset into typed fields. A record declares its fields
// once, in a free function found by argument-dependent lookup:
//
//     void ReadFields(const engine::AssetReader& reader, MyRecord& out) {
//         reader.Field("width", out.width);
//         reader.Field("rows", out.rows);          // std::vector of ints or of records
//     }
//
// and may add `void ValidateAsset(const MyRecord&, const engine::AssetReader& root)` for
// rules across fields (Resources calls it after reading). Every failure throws AssetError
// "<file>: <field path>: <what>", e.g. "x.json: levels[3].stageWidth: expected a number".

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/AssetError.h"

namespace engine {

class AssetReader;

template <class T>
concept AssetRecord = requires(const AssetReader& reader, T& out) {
    ReadFields(reader, out);
};

template <class T>
concept ValidatedAsset = requires(const T& asset, const AssetReader& root) {
    ValidateAsset(asset, root);
};

class AssetReader {
  public:
    AssetReader(const nlohmann::json& node, std::string file, std::string path);

    // A required field: absent or mistyped is an error.
    template <class T>
    void Field(std::string_view name, T& out) const {
        Member(name).Read(out);
    }
    // A field that keeps its default value when absent (still an error when mistyped).
    template <class T>
    void OptionalField(std::string_view name, T& out) const {
        if (Has(name))
            Member(name).Read(out);
    }

    void Read(int& out) const;
    void Read(float& out) const;
    void Read(bool& out) const;
    void Read(std::string& out) const;
    void Read(Color& out) const;  // [r, g, b, a]
    template <class T>
    void Read(std::vector<T>& out) const;
    template <AssetRecord T>
    void Read(T& out) const;

    bool Has(std::string_view name) const;
    // The names of an object's fields, in name order; an error when the node is not an
    // object. For records whose fields must all be known (a misspelt one is an error).
    std::vector<std::string> MemberNames() const;
    AssetReader Member(std::string_view name) const;
    std::size_t Length() const;  // of a list; an error when the node is not a list
    AssetReader Element(std::size_t index) const;

    // Throws AssetError for this node, or for a path below it ("levels[2].level").
    [[noreturn]] void Fail(std::string_view what) const;
    [[noreturn]] void Fail(std::string_view subPath, std::string_view what) const;

    const std::string& File() const { return file_; }
    const std::string& Path() const { return path_; }

  private:
    void ExpectObject() const;

    const nlohmann::json* node_;
    std::string file_;
    std::string path_;
};

template <class T>
void AssetReader::Read(std::vector<T>& out) const {
    const std::size_t count = Length();
    out.assign(count, T{});
    for (std::size_t i = 0; i < count; ++i)
        Element(i).Read(out[i]);
}

template <AssetRecord T>
void AssetReader::Read(T& out) const {
    ExpectObject();
    ReadFields(*this, out);
}

}  // namespace engine
