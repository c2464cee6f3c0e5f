/*
 * Stands in front of the C allocation functions for the whole process, hands the work to glibc and
 * keeps a running total of the bytes held. A block's usable size is added when it is handed out
 * and taken off before it is released, so both sides count the same number. A high-water mark
 * follows the total until it is reset to the current level.
 */
#include "HeapMeter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

// glibc's own entry points; the definitions below stand in front of them for the whole
// process, Qt's libraries included.
extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void *__libc_memalign(std::size_t, std::size_t);
void __libc_free(void *);
}

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void *counted(void *block)
{
    if (block) {
        const std::size_t size = malloc_usable_size(block);
        const std::size_t now = liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
        std::size_t peak = peakBytes.load(std::memory_order_relaxed);
        // A failed exchange reloads peak, so the loop ends once this total is stored or another
        // thread has stored one at least as high.
        while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
        }
    }
    return block;
}

void uncount(void *block)
{
    if (block)
        liveBytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
}

} // namespace

extern "C" {

void *malloc(std::size_t size)
{
    return counted(__libc_malloc(size));
}

void *calloc(std::size_t count, std::size_t size)
{
    return counted(__libc_calloc(count, size));
}

void *realloc(void *block, std::size_t size)
{
    // The old size has to be read while the block still exists.
    uncount(block);
    void *moved = __libc_realloc(block, size);
    // A null result for size 0 is not a failure: the block may be gone, so it is not counted
    // again.
    if (!moved && size != 0 && block) {
        counted(block); // realloc failed: the old block is still held
        return nullptr;
    }
    return counted(moved);
}

void free(void *block)
{
    uncount(block);
    __libc_free(block);
}

void *memalign(std::size_t alignment, std::size_t size)
{
    return counted(__libc_memalign(alignment, size));
}

void *aligned_alloc(std::size_t alignment, std::size_t size)
{
    return counted(__libc_memalign(alignment, size));
}

void *valloc(std::size_t size)
{
    return counted(__libc_memalign(4096, size));
}

void *pvalloc(std::size_t size)
{
    // Rounds up to whole 4096-byte pages: 5000 becomes 8192.
    return counted(__libc_memalign(4096, (size + 4095) & ~std::size_t(4095)));
}

int posix_memalign(void **result, std::size_t alignment, std::size_t size)
{
    void *block = __libc_memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *result = counted(block);
    return 0;
}

} // extern "C"

namespace HeapMeter {

std::size_t live()
{
    return liveBytes.load(std::memory_order_relaxed);
}

std::size_t peak()
{
    return peakBytes.load(std::memory_order_relaxed);
}

void resetPeak()
{
    peakBytes.store(live(), std::memory_order_relaxed);
}

} // namespace HeapMeter
