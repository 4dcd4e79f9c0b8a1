#pragma once

#include <cstddef>

namespace morvathen {

// The largest JSON document the launcher reads from its site: a larger one fails its fetch
// instead of filling memory, and the operator's tool refuses to publish one.
inline constexpr std::size_t k_document_max_bytes = std::size_t{32} << 20;

}  // namespace morvathen
