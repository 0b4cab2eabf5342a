# Ansible local facts for Windows hosts: what velmora-report.exe --json says of this
# machine, as ansible_local.velmora. Not active on its own: copy it, keeping its name,
# into the folder the setup module reads (fact_path, for instance
# C:\ProgramData\Ansible\facts; see docs/report.md).
# The program is taken from where the installers put it (for every user under Program
# Files, else for the user running it under %LOCALAPPDATA%\Programs), or from beside this
# script; never looked up in PATH. Its document is ASCII on every system, so Windows
# PowerShell's console code page cannot garble it. The document says itself when the
# SMBIOS table could not be read ("error"). When the program is missing or ends in a way
# it does not document, the facts are a document whose "error" says what happened; the
# script always ends well, so that one broken machine does not fail a whole play.
$places = @($env:ProgramFiles, ${env:ProgramFiles(x86)}, $env:ProgramW6432) |
  Where-Object { $_ } | ForEach-Object { Join-Path $_ 'Velmora' }
$places += @((Join-Path $env:LOCALAPPDATA 'Programs\Velmora'), $PSScriptRoot)
$report = $places | Where-Object { $_ } |
  ForEach-Object { Join-Path $_ 'velmora-report.exe' } |
  Where-Object { Test-Path -LiteralPath $_ -PathType Leaf } | Select-Object -First 1
if (-not $report) {
  # "no est\u00e1 instalado", written so that any code page reads the script alike.
  return @{ error = "velmora-report.exe no est$([char]0xE1) instalado" }
}
$output = & $report --json 2>$null
$status = $LASTEXITCODE
if ($status -eq 0 -or $status -eq 1) {
  return ($output -join "`n") | ConvertFrom-Json
}
return @{ error = "velmora-report.exe termin$([char]0xF3) con el estado $status" }
