#!/usr/bin/env bash
# The Windows 11 check on real firmware: QEMU's system emulator boots Debian's own kernel
# into a small initramfs that mounts an installed-looking system from the machine's disk
# and runs velmora-report there, as root and as a user, on OVMF (UEFI, with and without
# Secure Boot keys, and keys we enroll with efitools) or SeaBIOS, with swtpm's TPM 2.0 or 1.2 or none, and the memory,
# disk, processor and SMBIOS strings of each machine. Nothing of the firmware, the TPM or
# the table is ours. Each machine's report and JSON are checked, and its capture
# (--capturar) replayed there and here with the same bytes; one line per machine
# is printed. KVM is not needed: TCG emulates the processor (OVMF stops under this
# host's KVM).
#   firmware-test.sh [BUILD]   (velmora-report from BUILD/app, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
report=$PWD/$build/app/velmora-report
work=$PWD/$build/firmware
[ -x "$report" ] || { echo "no $report: build first" >&2; exit 1; }
mkdir -p "$work"

# ---- Debian's kernel, unpacked (nothing goes into the system's /boot) ------------------
package=$(apt-cache depends linux-image-amd64 | sed -n 's/.*Depends: \(linux-image-[0-9][^ ]*\).*/\1/p' | head -n 1)
[ -n "$package" ] || { echo "no kernel package behind linux-image-amd64" >&2; exit 1; }
if [ ! -d "$work/kernel/boot" ]; then
  rm -rf "$work/kernel" "$work"/linux-image-*.deb
  (cd "$work" && apt-get download -q "$package")
  dpkg-deb -x "$work"/"$package"_*.deb "$work/kernel"
fi
vmlinuz=$(ls "$work"/kernel/boot/vmlinuz-*)
modules=$(ls -d "$work"/kernel/lib/modules/*)

# ---- The initramfs: busybox, the disk and file system modules, /init --------------------
# A module and the modules it depends on, those first (from each file's .modinfo).
loaded=()
module_file() { find "$modules/kernel" -name "$1.ko" -o -name "${1//-/_}.ko" -o -name "${1//_/-}.ko" | head -n 1; }
add_module() {
  local name=$1 file dep
  for dep in "${loaded[@]}"; do [ "$dep" = "$name" ] && return 0; done
  file=$(module_file "$name")
  [ -n "$file" ] || { echo "no module $name in $package" >&2; exit 1; }
  for dep in $(objcopy -O binary --only-section=.modinfo "$file" /dev/stdout | tr '\0' '\n' |
    sed -n 's/^depends=//p' | tr ',' ' '); do
    add_module "$dep"
  done
  loaded+=("$name")
  cp "$file" "$initramfs/modules/$name.ko"
  echo "$name" >>"$initramfs/modules/order"
}
initramfs=$work/initramfs
rm -rf "$initramfs"
mkdir -p "$initramfs"/{bin,modules,proc,sys,dev,newroot}
cp /bin/busybox "$initramfs/bin/busybox"
# The crypto drivers that the disk and ext4 ask for by name (no modprobe here) first.
for name in crc32c_generic crct10dif_generic crc64_rocksoft_generic ahci sd_mod ext4 efivarfs; do
  add_module "$name"
done
cat >"$initramfs/init" <<'INIT'
#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
for name in $(cat /modules/order); do insmod "/modules/$name.ko" 2>/dev/null; done
# The disk appears once the controller has probed it (a guard of 60 s, not a delay).
i=0
while [ ! -b /dev/sda1 ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
mount -t ext4 /dev/sda1 /newroot || echo "=== no root file system"
r=/newroot
mount -t proc proc $r/proc
mount -t sysfs sys $r/sys
mount -t devtmpfs dev $r/dev
mount -t tmpfs run $r/run
[ -d /sys/firmware/efi ] && mount -t efivarfs efivarfs $r/sys/firmware/efi/efivars
if grep -q velmora.enroll /proc/cmdline; then
  # The firmware in setup mode takes db and KEK as they come, then the platform key
  # (signed by itself), which ends setup mode.
  for var in db KEK PK; do
    chroot $r /usr/bin/efi-updatevar -f /enroll/$var.auth $var && echo "=== enrolled $var"
  done
  poweroff -f
fi
echo "=== requisitos"
chroot $r /usr/bin/velmora-report --requisitos
echo "=== json"
chroot $r /usr/bin/velmora-report --json
echo "=== user"
chroot $r /bin/busybox su -s /bin/sh ana -c "/usr/bin/velmora-report --requisitos"
echo "=== capture"
chroot $r /usr/bin/velmora-report --capturar /tmp/captura.json >/dev/null && cat $r/tmp/captura.json
echo "=== replay"
chroot $r /usr/bin/velmora-report --desde-captura /tmp/captura.json --requisitos
echo "=== replay json"
chroot $r /usr/bin/velmora-report --desde-captura /tmp/captura.json --json
echo "=== end"
poweroff -f
INIT
chmod +x "$initramfs/init"
(cd "$initramfs" && find . | busybox cpio -o -H newc 2>/dev/null | gzip -1) >"$work/initramfs.gz"

# ---- The installed system on the machine's disk ----------------------------------------
root=$work/root
rm -rf "$root"
mkdir -p "$root"/{bin,usr/bin,etc,proc,sys,dev,run,tmp}
cp /bin/busybox "$root/bin/busybox"
cp "$report" "$root/usr/bin/velmora-report"
# efitools' efi-updatevar, to enroll keys on the machine that is in setup mode. It finds
# efivarfs through `mount -l`, which busybox's shell would answer with its own mount:
# util-linux's mount, and dash as the system's shell.
cp /bin/mount /bin/dash "$root/bin/"
ln -s dash "$root/bin/sh"
cp /usr/bin/efi-updatevar "$root/usr/bin/"
for program in "$report" /usr/bin/efi-updatevar /bin/mount /bin/dash; do
  for library in $(ldd "$program" | grep -o '/[^ ]*'); do
    mkdir -p "$root$(dirname "$library")"
    cp -L "$library" "$root$library"
  done
done

# Keys of our own that bear the names of Microsoft's 2023 certificates (the KEK's and
# db's three): what an updated firmware holds, modelled. A platform key of our own signs
# each list, as efitools' documentation makes them.
keys=$root/enroll
mkdir -p "$keys"
make_key() {  # file name, subject's common name
  openssl req -new -x509 -newkey rsa:2048 -nodes -days 3650 -sha256 -subj "/CN=$2/" \
    -keyout "$work/$1.key" -out "$work/$1.crt" 2>/dev/null
  # The owner GUID Microsoft gives its own entries.
  cert-to-efi-sig-list -g 77fa9abd-0359-4d32-bd60-28f4e78f784b "$work/$1.crt" "$work/$1.esl"
}
make_key pk "Velmora prueba PK"
make_key kek "Microsoft Corporation KEK 2K CA 2023"
make_key windows "Windows UEFI CA 2023"
make_key uefi "Microsoft UEFI CA 2023"
make_key optionrom "Microsoft Option ROM UEFI CA 2023"
cat "$work"/{windows,uefi,optionrom}.esl >"$work/db.esl"
sign-efi-sig-list -k "$work/pk.key" -c "$work/pk.crt" PK "$work/pk.esl" "$keys/PK.auth" >/dev/null
sign-efi-sig-list -k "$work/pk.key" -c "$work/pk.crt" KEK "$work/kek.esl" "$keys/KEK.auth" >/dev/null
sign-efi-sig-list -k "$work/kek.key" -c "$work/kek.crt" db "$work/db.esl" "$keys/db.auth" >/dev/null
printf 'root:x:0:0:root:/:/bin/sh\nana:x:1000:1000:Ana:/tmp:/bin/sh\n' >"$root/etc/passwd"
printf 'root:x:0:\nana:x:1000:\n' >"$root/etc/group"

# A sparse disk of `size` with a `label` (gpt or dos) whose first partition holds the
# system (ext2, written from the tree without mounting anything).
make_disk() {
  local file=$1 size=$2 label=$3
  rm -f "$file"
  truncate -s "$size" "$file"
  printf 'label: %s\nstart=2048, size=524288, type=%s\n' "$label" \
    "$([ "$label" = gpt ] && echo L || echo 83)" | sfdisk -q "$file"
  mke2fs -q -t ext2 -d "$root" -E offset=$((2048 * 512)) "$file" 262144
}

# ---- The machines ----------------------------------------------------------------------
# name | firmware (ovmf-ms: Secure Boot on with Microsoft's 2011 keys; ovmf-snakeoil: on
# with keys that are not Microsoft's; ovmf-2023: on with our keys named as Microsoft's of
# 2023, enrolled by a first boot in setup mode; ovmf: no keys; seabios) | tpm (2, 1, none) |
# memory | disk | label | -cpu | board maker | board name | processor version
machines=(
  "uefi-sb|ovmf-ms|2|8G|80G|gpt|Icelake-Server|Placas Ñandú S.A.|Modelo »Cóndor« 3|Procesador de prueba Ñ » 1"
  "uefi-old|ovmf|1|3G|32G|dos|Skylake-Client|Tarnwick|Placa vieja|Procesador de 2015"
  "uefi-snake|ovmf-snakeoil|2|4G|64G|gpt|Icelake-Server|Tarnwick|Placa propia|Claves propias"
  "uefi-2023|ovmf-2023|2|8G|80G|gpt|Icelake-Server|Tarnwick|Placa al día|Claves de 2023"
  "bios|seabios|none|4G|64G|dos|EPYC|Tarnwick|Placa BIOS|Zen de 2017"
)

# QEMU's -smbios values take "," doubled.
smbios_value() { printf '%s' "${1//,/,,}"; }

run_machine() {
  local name=$1 firmware=$2 tpm=$3 memory=$4 disk=$5 label=$6 cpu=$7 maker=$8 board=$9 processor=${10}
  local dir=$work/$name
  rm -rf "$dir"
  mkdir -p "$dir"
  make_disk "$dir/disk.img" "$disk" "$label"
  local args=(-nographic -no-reboot -m "$memory" -smp 2 -cpu "$cpu"
    -kernel "$vmlinuz" -initrd "$work/initramfs.gz"
    -drive "file=$dir/disk.img,format=raw,if=none,id=d0" -device ahci,id=ahci
    -device ide-hd,drive=d0,bus=ahci.0
    -smbios "type=2,manufacturer=$(smbios_value "$maker"),product=$(smbios_value "$board")"
    -smbios "type=4,version=$(smbios_value "$processor")")
  case $firmware in
    ovmf*)
      local code=.${firmware#ovmf-} vars=.${firmware#ovmf-}
      case $firmware in
        ovmf) code= vars= ;;
        ovmf-2023) code=.secboot vars= ;;
      esac
      cp "/usr/share/OVMF/OVMF_VARS_4M$vars.fd" "$dir/vars.fd"
      args+=(-machine q35,smm=on,accel=tcg -global driver=cfi.pflash01,property=secure,value=on
        -drive "if=pflash,format=raw,unit=0,readonly=on,file=/usr/share/OVMF/OVMF_CODE_4M$code.fd"
        -drive "if=pflash,format=raw,unit=1,file=$dir/vars.fd")
      ;;
    seabios) args+=(-machine pc,accel=tcg) ;;
  esac
  if [ "$firmware" = ovmf-2023 ]; then
    timeout 600 qemu-system-x86_64 "${args[@]}" -append "console=ttyS0 quiet panic=-1 velmora.enroll" \
      </dev/null >"$dir/enroll.txt" 2>&1 || true
    grep -q '=== enrolled PK' "$dir/enroll.txt" ||
      { echo "$name: the keys were not enrolled" >&2; tail -n 30 "$dir/enroll.txt" >&2; }
  fi
  if [ "$tpm" != none ]; then
    mkdir -p "$dir/tpm"
    local version=(--tpm2); [ "$tpm" = 1 ] && version=()
    swtpm socket "${version[@]}" --tpmstate "dir=$dir/tpm" \
      --ctrl "type=unixio,path=$dir/tpm/sock" --daemon
    args+=(-chardev "socket,id=chrtpm,path=$dir/tpm/sock" -tpmdev emulator,id=tpm0,chardev=chrtpm
      -device tpm-tis,tpmdev=tpm0)
  fi
  timeout 600 qemu-system-x86_64 "${args[@]}" -append "console=ttyS0 quiet panic=-1" </dev/null >"$dir/console.txt" 2>"$dir/qemu.txt" || true
  tr -d '\r' <"$dir/console.txt" >"$dir/console.log"
  sed -n '/=== requisitos$/,/^=== json$/p' "$dir/console.log" | sed '1d;$d' >"$dir/requisitos.txt"
  sed -n '/^=== json$/,/^=== user$/p' "$dir/console.log" | sed '1d;$d' >"$dir/report.json"
  sed -n '/^=== user$/,/^=== capture$/p' "$dir/console.log" | sed '1d;$d' >"$dir/user.txt"
  # The machine's capture, its replay there, and its replay here, on another machine.
  sed -n '/^=== capture$/,/^=== replay$/p' "$dir/console.log" | sed '1d;$d' >"$dir/capture.json"
  sed -n '/^=== replay$/,/^=== replay json$/p' "$dir/console.log" | sed '1d;$d' >"$dir/replay.txt"
  sed -n '/^=== replay json$/,/^=== end$/p' "$dir/console.log" | sed '1d;$d' >"$dir/replay.json"
  "$report" --desde-captura "$dir/capture.json" --requisitos >"$dir/host-replay.txt" 2>&1 || true
  "$report" --desde-captura "$dir/capture.json" --json >"$dir/host-replay.json" 2>&1 || true
}

failed=0
printf '%-9s %-22s %-8s %-7s %-12s %-15s %s\n' machine firmware tpm memory disk processor verdict
for machine in "${machines[@]}"; do
  IFS='|' read -r name firmware tpm memory disk label cpu maker board processor <<<"$machine"
  run_machine "$name" "$firmware" "$tpm" "$memory" "$disk" "$label" "$cpu" "$maker" "$board" "$processor"
  if ! /usr/bin/python3 scripts/firmware-check.py "$work/$name" "$name" "$maker" "$board" "$processor"; then
    failed=1
    echo "--- $name: what the machine printed" >&2
    tail -n 60 "$work/$name/console.log" >&2
  fi
  printf '%-9s %-22s %-8s %-7s %-12s %-15s %s\n' "$name" "$firmware" "tpm $tpm" "$memory" \
    "$disk $label" "$cpu" "$(cat "$work/$name/verdict.txt" 2>/dev/null || echo '?')"
done
[ "$failed" = 0 ] || { echo "firmware test: a machine did not answer as expected" >&2; exit 1; }
echo "firmware test: every machine answered as expected"
