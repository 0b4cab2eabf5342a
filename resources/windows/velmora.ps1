# Ansible local facts for Windows hosts: what velmora-report.exe --json says of this
# machine, as ansible_local.velmora. Not active on its own: copy it, keeping its name,
# into the folder the setup module reads (fact_path, for instance
# C:\ProgramData\Ansible\facts; see docs/report.md).
# The program is taken from where the installers put it (for every user under Program
# Files, the 64-bit one first, as a 32-bit PowerShell names it too; else for the user
# running it under %LOCALAPPDATA%\Programs), or from beside this script; never looked up
# in PATH. Its document is ASCII on every system, so Windows PowerShell's console code
# page cannot garble it. The document says itself when the SMBIOS table could not be
# read ("error"). When the program is missing, cannot start or ends in a way it does not
# document, the facts are a document whose "error" says what happened; the script always
# ends well, so that one broken machine does not fail a whole play.

# Whatever the caller prefers: Windows PowerShell makes each line a program writes on
# standard error an error record, which 'Stop' would turn into the end of the script.
$ErrorActionPreference = 'Continue'

$places = @($env:ProgramW6432, $env:ProgramFiles, ${env:ProgramFiles(x86)}) |
  Where-Object { $_ } | ForEach-Object { Join-Path $_ 'Velmora' }
if ($env:LOCALAPPDATA) { $places += Join-Path $env:LOCALAPPDATA 'Programs\Velmora' }
if ($PSScriptRoot) { $places += $PSScriptRoot }
$report = $places | ForEach-Object { Join-Path $_ 'velmora-report.exe' } |
  Where-Object { Test-Path -LiteralPath $_ -PathType Leaf } | Select-Object -First 1
if (-not $report) {
  # "no est\u00e1 instalado", written so that any code page reads the script alike.
  return @{ error = "velmora-report.exe no est$([char]0xE1) instalado" }
}
try {
  $output = & $report --json 2>$null
  $status = $LASTEXITCODE
} catch {
  return @{ error = "velmora-report.exe no arranc$([char]0xF3): $($_.Exception.Message)" }
}
if ($status -eq 0 -or $status -eq 1) {
  try {
    return ($output -join "`n") | ConvertFrom-Json
  } catch {
    return @{ error = "velmora-report.exe dio un documento que no se lee" }
  }
}
return @{ error = "velmora-report.exe termin$([char]0xF3) con el estado $status" }
