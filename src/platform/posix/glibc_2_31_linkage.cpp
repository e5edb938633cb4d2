// glibc_2_31_linkage.cpp - linked into the generic tarball's program alone, so that it runs on
// glibc 2.31: the start code, libstdc++ and libgcc's unwinder of a newer glibc's build ask the
// C library for symbols that 2.31 lacks. The linker's --wrap (cmake/packaging.cmake,
// gcd_portable_program) sends each of those calls here, where it is made with what 2.31 has.
#include <dlfcn.h>
#include <link.h>
#include <sys/random.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>

namespace {

using MainFunction = int (*)(int, char **, char **);
using InitFunction = void (*)(int, char **, char **);
using FiniFunction = void (*)();

} // namespace

// The versions of 2.31's time, still in every later glibc.
__asm__(".symver LibcStartMain2_2_5, __libc_start_main@GLIBC_2.2.5");
__asm__(".symver Fxstat2_2_5, __fxstat@GLIBC_2.2.5");

extern "C" {
int LibcStartMain2_2_5(MainFunction main, int argc, char **argv, InitFunction init,
                       FiniFunction fini, FiniFunction rtld_fini, void *stack_end);
int Fxstat2_2_5(int version, int descriptor, struct stat *status);

// The program's own initialisation, which the linker and the C run-time files define.
void ProgramInit() __asm__("_init");
extern InitFunction kInitArrayStart[] __asm__("__init_array_start");
extern InitFunction kInitArrayEnd[] __asm__("__init_array_end");

// Read by libstdc++ to skip atomic operations; false keeps them, right whatever the threads.
__attribute__((visibility("hidden"))) char kSingleThreaded __asm__("__libc_single_threaded") = 0;

int WrapLibcStartMain(MainFunction main, int argc, char **argv, InitFunction init,
                      FiniFunction fini, FiniFunction rtld_fini,
                      void *stack_end) __asm__("__wrap___libc_start_main");
int WrapFstat(int descriptor, struct stat *status) __asm__("__wrap_fstat");
std::uint32_t WrapArc4random() __asm__("__wrap_arc4random");
int WrapDlFindObject(void *address,
                     struct dl_find_object *result) __asm__("__wrap__dl_find_object");
}

namespace {

// What glibc 2.31's __libc_csu_init did: glibc 2.34 and later run these themselves, glibc 2.31
// through the function handed to __libc_start_main, as both do when one is handed.
void RunConstructors(int argc, char **argv, char **environment) {
  ProgramInit();
  for (InitFunction *constructor = kInitArrayStart; constructor != kInitArrayEnd; ++constructor) {
    (*constructor)(argc, argv, environment);
  }
}

// An address that the loader reports as a number, as the pointer that the unwinder reads.
void *AsPointer(std::uintptr_t address) {
  return reinterpret_cast<void *>(address); // NOLINT(performance-no-int-to-ptr)
}

struct ObjectSearch {
  std::uintptr_t address = 0;
  struct dl_find_object *result = nullptr;
  bool found = false;
};

// Fills the search's result from the loaded object whose segments hold its address.
int VisitObject(struct dl_phdr_info *object, std::size_t /*size*/, void *data) {
  auto *search = static_cast<ObjectSearch *>(data);
  std::uintptr_t start = UINTPTR_MAX;
  std::uintptr_t end = 0;
  bool holds = false;
  void *eh_frame = nullptr;
  for (ElfW(Half) index = 0; index < object->dlpi_phnum; ++index) {
    const ElfW(Phdr) &segment = object->dlpi_phdr[index];
    const std::uintptr_t begin = object->dlpi_addr + segment.p_vaddr;
    if (segment.p_type == PT_LOAD) {
      start = begin < start ? begin : start;
      end = begin + segment.p_memsz > end ? begin + segment.p_memsz : end;
      holds = holds || (search->address >= begin && search->address < begin + segment.p_memsz);
    } else if (segment.p_type == PT_GNU_EH_FRAME) {
      eh_frame = AsPointer(begin);
    }
  }
  if (!holds) {
    return 0;
  }
  *search->result = {};
  search->result->dlfo_map_start = AsPointer(start);
  search->result->dlfo_map_end = AsPointer(end);
  search->result->dlfo_eh_frame = eh_frame;
  search->found = true;
  return 1;
}

} // namespace

int WrapLibcStartMain(MainFunction main, int argc, char **argv, InitFunction /*init*/,
                      FiniFunction fini, FiniFunction rtld_fini, void *stack_end) {
  return LibcStartMain2_2_5(main, argc, argv, RunConstructors, fini, rtld_fini, stack_end);
}

// glibc before 2.33 has fstat only as an inline call of __fxstat, version 1 on x86-64.
int WrapFstat(int descriptor, struct stat *status) {
  constexpr int kStatVersionLinux = 1;
  return Fxstat2_2_5(kStatVersionLinux, descriptor, status);
}

// Only std::random_device asks for it, and the program has none; still the kernel's randomness.
std::uint32_t WrapArc4random() {
  std::uint32_t value = 0;
  while (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
  }
  return value;
}

// The unwinder's search for an address's object and its exception-handling frame table.
int WrapDlFindObject(void *address, struct dl_find_object *result) {
  ObjectSearch search;
  search.address = reinterpret_cast<std::uintptr_t>(address);
  search.result = result;
  dl_iterate_phdr(VisitObject, &search);
  return search.found ? 0 : -1;
}
