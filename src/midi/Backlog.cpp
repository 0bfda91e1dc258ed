#include "midi/Backlog.h"

#include "midi/ParaMerge.h"

namespace qm {

void Backlog::push(Bytes message)
{
  const std::optional<int> param = mergeKey(message);
  if (param && waiting_.size() >= limit_) {
    // Back to the newest message that is not a parameter change: past it nothing may merge.
    for (auto it = waiting_.rbegin(); it != waiting_.rend() && it->param; ++it) {
      if (*it->param == *param) {
        it->bytes.assign(message.begin(), message.end());
        return;
      }
    }
  }
  waiting_.push_back({{message.begin(), message.end()}, param});
}

std::size_t Backlog::clear()
{
  const std::size_t dropped = waiting_.size();
  waiting_.clear();
  return dropped;
}

}  // namespace qm
